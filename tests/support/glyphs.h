// The desktop's glyph source, for surfaces and pictures that tests make on their own.
#pragma once

#include "raster/glyphs.h"

const raster::GlyphSource& testGlyphs();
