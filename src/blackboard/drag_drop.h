// Building the figure with the mouse: press on the tray or a cell, drag, release.
#pragma once

#include "model/lesson_state.h"
#include "raster/surface.h"
#include "window/overlays.h"

#include <functional>

namespace blackboard {

void kokubanMouseDown(model::LessonState& s, double x, double y);
void kokubanMouseMove(const model::LessonState& s, window::KokubanOverlay& o, double x, double y);
// saishoNi is the click handler of 最初に, run after a drop; grid: 方眼 is set.
void kokubanMouseUp(model::LessonState& s, window::KokubanOverlay& o, raster::Surface& board,
                    bool grid, double x, double y, const std::function<void()>& saishoNi);

} // namespace blackboard
