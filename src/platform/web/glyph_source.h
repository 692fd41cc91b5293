// Glyphs baked at build time by the desktop's glyph source, so the browser prints the same pixels.
#pragma once

#include "raster/glyphs.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::web {

class BakedGlyphSource : public raster::GlyphSource {
  public:
    BakedGlyphSource();
    std::vector<raster::GlyphRun> runs(const raster::FontKey& font,
                                       std::string_view utf8) const override;
    raster::TextMetrics metrics(const raster::FontKey& font, std::string_view utf8) const override;
    // The largest baked ratio not above the one wanted; the smallest when all lie above it.
    double ratioFor(double wanted) const;
    const std::vector<double>& ratios() const { return ratios_; }
    // How many texts were asked for that the table does not hold.
    int misses() const { return misses_; }

  private:
    struct Glyph {
        int advance = 0;
        std::vector<raster::GlyphRun> runs;
    };
    struct Placed {
        int advance = 0;
        std::vector<int> at; // of each glyph, from the line box's left edge
    };
    struct Whole {
        raster::TextMetrics metrics;
        std::vector<raster::GlyphRun> runs;
    };
    struct Font {
        raster::TextMetrics line;
        std::map<char32_t, Glyph> glyphs;
        std::map<std::string, Placed, std::less<>> placed;
        std::map<std::string, Whole, std::less<>> whole;
    };
    const Font* find(const raster::FontKey& key) const;
    void miss(const raster::FontKey& key, std::string_view utf8) const;

    std::vector<double> ratios_;
    std::map<raster::FontKey, Font> fonts_;
    mutable int misses_ = 0;
    mutable std::set<std::pair<raster::FontKey, std::string>> reported_;
};

} // namespace platform::web
