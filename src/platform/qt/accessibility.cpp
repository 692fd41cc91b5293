// To a screen reader: picture boxes as graphics whose value is what they show, the speed box
// under its caption.
#include "platform/qt/accessibility.h"

#include "platform/qt/picture_box.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace platform::qt {

namespace {

class PictureBoxAccessible : public QAccessibleWidget {
  public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return QString::fromStdString(box()->picture().recordedText());
        return QAccessibleWidget::text(t);
    }

  private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

// On Linux Qt names a combo box by its text; the speed box is named by its caption, 速度,
// and gives its text as its value. Its line edit stays a child to type into.
class NamedComboAccessible : public QAccessibleWidget {
  public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("platform::qt::PictureBox"))
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    if (className == QLatin1String("platform::qt::NamedComboBox"))
        return new NamedComboAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

void installPictureBoxAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

} // namespace platform::qt
