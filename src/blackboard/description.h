// What the blackboard shows, in words for a screen reader.
#pragma once

#include "model/lesson_state.h"
#include "raster/picture.h"

namespace blackboard {

// The piece in each cell and the distance x, as the board's description.
void describeBoard(const model::LessonState& s, raster::Picture& kokuban);

} // namespace blackboard
