// Point P's steps along the base line, the distance x and its readout text.
#pragma once

#include "model/lesson_state.h"

#include <string>

namespace model {

// Each returns false, leaving px at its bound, when P was already at the end it moves to.
bool forwardStep(LessonState& s);
bool backwardStep(LessonState& s);

double distance(int px);
std::string readoutText(int px);

} // namespace model
