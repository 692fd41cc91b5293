// The table panel hyo: one column of x and y for each whole centimetre.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

#include <string>

namespace panels {

void printTableColumn(model::LessonState& s, platform::Form1Window& w, bool erase);

// A number as a screen reader is given it: as printed, without the blank in front.
std::string spoken(double value);

} // namespace panels
