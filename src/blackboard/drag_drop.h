// Building the figure with the mouse: press on the tray or a cell, drag, release.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

#include <functional>

namespace blackboard {

void kokubanMouseDown(model::LessonState& s, double x, double y);
void kokubanMouseMove(const model::LessonState& s, platform::Form1Window& w, double x, double y);
// saishoNi is the click handler of 最初に, run after a drop.
void kokubanMouseUp(model::LessonState& s, platform::Form1Window& w, double x, double y,
                    const std::function<void()>& saishoNi);

} // namespace blackboard
