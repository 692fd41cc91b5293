// The graph panel gamen: the frame of grid, axes and scale, and the growing line of y(x).
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

namespace panels {

void drawGraphFrame(platform::Surface& gamen, bool keep);
void plotGraphStep(model::LessonState& s, platform::Form1Window& w, bool erase);

} // namespace panels
