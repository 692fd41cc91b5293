// One desktop glyph source for all the surfaces and pictures that tests make on their own.
#include "support/glyphs.h"

#include "platform/qt/glyph_source.h"

const raster::GlyphSource& testGlyphs() {
    static const platform::qt::GlyphSource glyphs;
    return glyphs;
}
