// The desktop's glyph source, for surfaces and pictures that tests make on their own.
#pragma once

#include "platform/qt/glyph_source.h"

inline const raster::GlyphSource& testGlyphs() {
    static const platform::qt::GlyphSource glyphs;
    return glyphs;
}
