// The design's fonts on the desktop: "ＭＳ Ｐゴシック" resolved to Monapo, sizes from points at 96
// dpi.
#pragma once

#include "window/form1_design.h"

#include <QFont>

namespace platform::qt {

// Once at start-up, before any window: maps the design's family to the installed fonts.
void installFontSubstitutes();

// A family at a size in points (as whole pixels at 96 dpi), without antialiasing.
QFont pixelFont(const QString& family, double points, bool bold = false);
// A control's font as designed: the design's family, or the platform's default font. Bitmap
// glyphs in a control come out garbled on a 16-bit X screen, so the controls keep the
// platform's antialiasing; only the pictures' own text has to erase itself exactly.
QFont controlFont(window::Font f);

} // namespace platform::qt
