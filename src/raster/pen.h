// The round pen on the device grid: straight strokes (capsules), arcs (rings) and glyph runs.
#pragma once

#include "raster/canvas.h"
#include "raster/glyphs.h"

#include <vector>

namespace raster {

inline constexpr int maxPen = 4096;

// A stroke of a pen diameter pixels across from a to b; a stroke and its reverse are the same.
void stroke(Canvas& cv, Point a, Point b, int diameter, Pixel color);
// An arc about centre of radius device pixels, turning sweep radians counter-clockwise as seen
// on screen from start, with round caps at both ends; a sweep of a whole turn is the circle.
void arc(Canvas& cv, Point centre, double radius, int diameter, double start, double sweep,
         Pixel color);
void paintRuns(Canvas& cv, const std::vector<GlyphRun>& runs, Point at, Pixel color);

} // namespace raster
