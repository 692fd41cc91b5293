// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

namespace blackboard {

void placeFrameAndMarkers(const model::LessonState& s, platform::Form1Window& w);
void placePMarker(const model::LessonState& s, platform::Form1Window& w);
void placeDistanceMarker(const model::LessonState& s, platform::Form1Window& w, bool shown);
void placeDistanceLabel(const model::LessonState& s, platform::Form1Window& w);

} // namespace blackboard
