// Text as pixels: what a glyph source gives for a font and a text, without antialiasing.
#pragma once

#include "model/numbers.h"

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace raster {

// A font at a size in device pixels.
struct FontKey {
    std::string family;
    bool bold = false;
    int pixels = 0;
    auto operator<=>(const FontKey&) const = default;
};

// A run of glyph pixels in one device row, from the top-left corner of the text's line box.
struct GlyphRun {
    int dy, dx0, dx1;
    bool operator==(const GlyphRun&) const = default;
};

struct TextMetrics {
    int advance = 0; // width of the text's line box
    int height = 0;  // height of a line
    int ascent = 0;
    bool operator==(const TextMetrics&) const = default;
};

// Every glyph pixel takes the pen's colour whatever lies under it, so runs painted anywhere give
// the pixels that drawing the text there would.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    virtual std::vector<GlyphRun> runs(const FontKey& font, std::string_view utf8) const = 0;
    virtual TextMetrics metrics(const FontKey& font, std::string_view utf8) const = 0;
};

// Pixel size of a font given in points, at the design's 96 dots per inch.
inline int pointsToPixels(double points) {
    return static_cast<int>(model::roundClamped(points * 96 / 72, 0, 1 << 16));
}

} // namespace raster
