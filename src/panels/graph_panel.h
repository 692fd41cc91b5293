// The graph panel gamen: the frame of grid, axes and scale, and the growing line of y(x).
#pragma once

#include "model/lesson_state.h"
#include "raster/picture.h"

#include <string_view>

namespace panels {

void drawGraphFrame(raster::Surface& gamen, bool keep);
// readout: the text of the readout, from which x is read; kokuban's fill style is left
// transparent, as the lesson always has.
void plotGraphStep(model::LessonState& s, raster::Picture& gamen, raster::Surface& kokuban,
                   std::string_view readout, bool erase);

} // namespace panels
