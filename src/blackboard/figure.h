// The sliding figure drawn into the blackboard's image: gate line, pieces, two-tone fill, grid.
#pragma once

#include "model/lesson_state.h"
#include "raster/surface.h"

#include <cstdint>

namespace blackboard {

// Rebuilds the whole image for P at x = left (one of pX's values); grid: 方眼 is set.
void drawFigure(const model::LessonState& s, raster::Surface& board, bool grid, std::int16_t left);
// The same figure with the grid drawn over it, as a step shows it with 方眼 set.
void drawFigureUnderGrid(const model::LessonState& s, raster::Surface& board, std::int16_t left);
void drawGrid(raster::Surface& board);

} // namespace blackboard
