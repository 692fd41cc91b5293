// Glyphs from Qt's rasteriser without antialiasing: the text of every picture on the desktop.
#pragma once

#include "raster/glyph_cache.h"
#include "raster/glyphs.h"

#include <QFont>

#include <map>

namespace platform::qt {

class GlyphSource : public raster::GlyphSource {
  public:
    std::vector<raster::GlyphRun> runs(const raster::FontKey& font,
                                       std::string_view utf8) const override;
    raster::TextMetrics metrics(const raster::FontKey& font, std::string_view utf8) const override;
    // The family named by the key, or the platform's default one, at the key's pixel size.
    static QFont fontFor(const raster::FontKey& key);

  private:
    // A font kept with its line height: a QFont made afresh looks its face up again at its
    // first measure, which each new text would pay.
    struct Face {
        QFont font;
        int height;
    };
    const Face& faceFor(const raster::FontKey& key) const;
    std::vector<raster::GlyphRun> render(const raster::FontKey& key, std::string_view utf8) const;

    mutable raster::GlyphCache cache_;
    mutable std::map<raster::FontKey, Face> faces_;
};

} // namespace platform::qt
