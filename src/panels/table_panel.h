// The table panel hyo: one column of x and y for each whole centimetre.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

namespace panels {

void printTableColumn(model::LessonState& s, platform::Form1Window& w, bool erase);

} // namespace panels
