// The design's fonts: "ＭＳ Ｐゴシック" resolved to Monapo, sizes from points at 96 dpi.
#pragma once

#include <QFont>

namespace platform {

inline constexpr const char* designFamily = "ＭＳ Ｐゴシック";
inline constexpr const char* defaultFamily = "Liberation Sans";
inline constexpr double defaultPoints = 8;

// Once at start-up, before any window: maps the design's family to the installed fonts.
void installFontSubstitutes();

// A family at a size in points (as whole pixels at 96 dpi), without antialiasing.
QFont pixelFont(const QString& family, double points, bool bold = false);
// The design's font at a size in points, without antialiasing.
QFont designFont(double points, bool bold = false);
// The platform's default font (8 pt sans), without antialiasing.
QFont defaultFont();

} // namespace platform
