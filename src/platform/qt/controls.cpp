// Buttons, check boxes, the speed box and the readout over Qt widgets, under the design's looks.
#include "platform/qt/controls.h"

#include <QColor>
#include <QPalette>

namespace platform::qt {

namespace {

QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A graphical button: the face colour fills it inside the style's raised bevel, the caption
// keeps the platform's button-text colour and greys out while disabled.
void paintFace(QPushButton* b, raster::Rgb face) {
    QPalette pal = b->palette();
    const QColor f = QColor::fromRgb(face);
    pal.setColor(QPalette::Button, f);
    // The bevel's inner light is the face, so that the face shows right to its white edge.
    pal.setColor(QPalette::Midlight, f);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    b->setPalette(pal);
}

template <class Widget> Widget* placed(Widget* w, const QFont& font, QRect place) {
    w->setFont(font);
    w->setGeometry(place);
    return w;
}

} // namespace

// A class of its own, so that Qt's accessibility asks for this box before the plain combo box's
// interface, which on Linux names a box by its text.
class NamedComboBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
};

Button::Button(QWidget* parent, std::string_view caption, raster::Rgb face, const QFont& font,
               QRect place)
    : w_(placed(new QPushButton(qstr(caption), parent), font, place)) {
    w_->setAutoDefault(false);
    w_->setDefault(false);
    paintFace(w_, face);
}

bool Button::enabled() const {
    return w_->isEnabled();
}

void Button::setEnabled(bool e) {
    w_->setEnabled(e);
}

void Button::setFocus() {
    w_->setFocus(Qt::OtherFocusReason);
}

bool Button::hasFocus() const {
    return w_->window()->focusWidget() == w_;
}

void Button::onClick(std::function<void()> handler) {
    QObject::disconnect(w_, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(w_, &QPushButton::clicked, w_, [h = std::move(handler)] { h(); });
}

CheckBox::CheckBox(QWidget* parent, std::string_view caption, raster::Rgb text, raster::Rgb back,
                   const QFont& font, QRect place, int value)
    : w_(placed(new QCheckBox(qstr(caption), parent), font, place)) {
    QPalette pal = w_->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(text));
    pal.setColor(QPalette::Window, QColor::fromRgb(back));
    w_->setPalette(pal);
    w_->setBackgroundRole(QPalette::Window);
    w_->setAutoFillBackground(true);
    setValue(value);
}

int CheckBox::value() const {
    return w_->isChecked() ? 1 : 0;
}

void CheckBox::setValue(int v) {
    // setChecked emits toggled but not clicked, so no handler runs.
    w_->setChecked(v != 0);
}

void CheckBox::onClick(std::function<void()> handler) {
    QObject::disconnect(w_, &QCheckBox::clicked, nullptr, nullptr);
    QObject::connect(w_, &QCheckBox::clicked, w_, [h = std::move(handler)] { h(); });
}

ComboBox::ComboBox(QWidget* parent, const QFont& font, QRect place)
    : w_(placed(new NamedComboBox(parent), font, place)) {
    w_->setEditable(true);
    // A typed value is read, never added to the list.
    w_->setInsertPolicy(QComboBox::NoInsert);
    // Completing from the list would turn a typed "1" into "10": the box takes what is typed.
    w_->setCompleter(nullptr);
}

std::string ComboBox::text() const {
    return w_->currentText().toStdString();
}

void ComboBox::setText(std::string_view t) {
    const QString s = qstr(t);
    const int index = w_->findText(s);
    if (index >= 0)
        w_->setCurrentIndex(index);
    w_->setEditText(s);
}

TextBox::TextBox(QWidget* parent, const QFont& font, QRect place)
    : w_(placed(new ReadoutEdit(parent), font, place)) {
    w_->setAlignment(Qt::AlignCenter);
}

std::string TextBox::text() const {
    return w_->shownText().toStdString();
}

void TextBox::setText(std::string_view t) {
    w_->showText(qstr(t));
}

} // namespace platform::qt

#include "controls.moc"
