// The graph panel gamen: the frame of grid, axes and scale, and the growing line of y(x).
#pragma once

#include "model/lesson_state.h"
#include "raster/picture.h"

#include <cstdint>
#include <string_view>

namespace panels {

// The graph's origin, x = 0 and y = 0, in gamen's pixels: where the pen starts.
constexpr int graphOriginX = 35;
constexpr int graphOriginY = 465;

// Where the line of y drawn so far ends.
struct GraphPen {
    double x = graphOriginX;
    std::int16_t y = graphOriginY;
};

void drawGraphFrame(raster::Surface& gamen, bool keep);
// readout: the text of the readout, from which x is read.
void plotGraphStep(const model::LessonState& s, GraphPen& pen, raster::Picture& gamen,
                   std::string_view readout, bool erase);

} // namespace panels
