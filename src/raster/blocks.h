// Pixels kept as blocks: rows of one stretch of one colour, as a drawing painted them.
#pragma once

#include "raster/canvas.h"

#include <vector>

namespace raster {

// The smallest rectangle holding every run.
Rect boundsOf(const std::vector<Run>& runs);

// The pixels that runs inside bounds leave, later runs over earlier ones, as blocks: one for
// each stretch of one colour in a row, joined with the same stretch of the rows above, so an
// upright edge or a square's fill is one block. Every colour painted is opaque, so a pixel
// without alpha is one not painted; runs that are not give a block each.
std::vector<Block> blocksOf(const std::vector<Run>& runs, const Rect& bounds);

} // namespace raster
