// The round pen on the device grid: straight strokes (capsules), arcs (rings) and glyph runs.
#pragma once

#include "raster/canvas.h"
#include "raster/glyphs.h"

#include <vector>

namespace raster {

inline constexpr int maxPen = 4096;

// A stroke of a pen diameter pixels across from a to b; a stroke and its reverse are the same.
void stroke(Canvas& cv, Point a, Point b, int diameter, Pixel color);
// The bands of the arcs drawn lately, each as the runs of its rows about its centre pixel. Every
// test of a pixel is made on its offset from the centre, in whole half pixels, so a band is the
// same wherever its centre lies, and is found once.
class RingCache {
  public:
    // The same runs about a point as a text's glyphs, painted as they are.
    using Run = GlyphRun;
    // None for a band too large to keep, which is painted row by row inside the clip.
    const std::vector<Run>* band(double radius, int diameter, double start, double sweep);

  private:
    struct Entry {
        double radius;
        int diameter;
        double start, sweep;
        std::vector<Run> runs;
    };
    std::vector<Entry> entries_;
};

// An arc about centre of radius device pixels, turning sweep radians counter-clockwise as seen
// on screen from start, with round caps at both ends; a sweep of a whole turn is the circle.
void arc(Canvas& cv, Point centre, double radius, int diameter, double start, double sweep,
         Pixel color, RingCache& rings);
void paintRuns(Canvas& cv, const std::vector<GlyphRun>& runs, Point at, Pixel color);

} // namespace raster
