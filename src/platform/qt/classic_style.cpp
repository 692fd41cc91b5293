// Qt's Windows style draws flat faces inside hard one-pixel bevels, with no gradient and no
// antialiased edge, as the design's controls look.
#include "platform/qt/classic_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace platform::qt {

void useClassicStyle() {
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (!style)
        return;
    QApplication::setStyle(style);
    QPalette pal = style->standardPalette();
    const QColor shadow(128, 128, 128);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Light, Qt::white);
        pal.setColor(group, QPalette::Mid, shadow);
        pal.setColor(group, QPalette::Dark, shadow);
        pal.setColor(group, QPalette::Shadow, Qt::black);
    }
    QApplication::setPalette(pal);
}

} // namespace platform::qt
