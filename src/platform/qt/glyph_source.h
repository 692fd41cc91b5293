// Glyphs from Qt's rasteriser without antialiasing: the text of every picture on the desktop.
#pragma once

#include "raster/glyph_cache.h"
#include "raster/glyphs.h"

#include <QFont>

namespace platform::qt {

class GlyphSource : public raster::GlyphSource {
  public:
    std::vector<raster::GlyphRun> runs(const raster::FontKey& font,
                                       std::string_view utf8) const override;
    raster::TextMetrics metrics(const raster::FontKey& font, std::string_view utf8) const override;
    // The family named by the key, or the platform's default one, at the key's pixel size.
    static QFont fontFor(const raster::FontKey& key);

  private:
    static std::vector<raster::GlyphRun> render(const raster::FontKey& key, std::string_view utf8);

    mutable raster::GlyphCache cache_;
};

} // namespace platform::qt
