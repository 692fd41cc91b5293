// The design's family resolved to the installed Japanese fonts, sized in pixels at 96 dpi.
#include "platform/fonts.h"

#include "platform/surface.h"

#include <QString>
#include <QStringList>

namespace platform {

void installFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromUtf8(designFamily), {"Monapo", "IPAPGothic"});
}

// Pixel sizes keep the layout identical at any screen DPI; without antialiasing, text printed
// again in the back colour erases itself exactly.
QFont pixelFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPixelSize(pointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont designFont(double points, bool bold) {
    return pixelFont(QString::fromUtf8(designFamily), points, bold);
}

QFont defaultFont() {
    return pixelFont(QString::fromUtf8(defaultFamily), defaultPoints, false);
}

} // namespace platform
