// The design's family resolved to the installed Japanese fonts, sized in pixels at 96 dpi.
#include "platform/qt/fonts.h"

#include "raster/glyphs.h"

#include <QString>
#include <QStringList>

namespace platform::qt {

void installFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromUtf8(window::designFamily), {"Monapo", "IPAPGothic"});
}

// Pixel sizes keep the layout identical at any screen DPI; without antialiasing, text printed
// again in the back colour erases itself exactly.
QFont pixelFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPixelSize(raster::pointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont controlFont(window::Font f) {
    QFont font = f.points > 0
                     ? pixelFont(QString::fromUtf8(window::designFamily), f.points, f.bold)
                     : pixelFont(QString::fromUtf8(window::defaultFamily), window::defaultPoints);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace platform::qt
