// Point P's steps along the base line, the distance x and its readout text.
#pragma once

#include "model/lesson_state.h"

#include <string>

namespace model {

// Each returns false, leaving P where it was, when P was already at the end it moves to.
bool forwardStep(LessonState& s);
bool backwardStep(LessonState& s);

// x in cm after this many steps from B.
double distance(int step);
std::string readoutText(int step);

} // namespace model
