// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#pragma once

#include "model/lesson_state.h"
#include "window/overlays.h"

namespace blackboard {

void placeFrameAndMarkers(const model::LessonState& s, window::KokubanOverlay& o);
void placePMarker(const model::LessonState& s, window::KokubanOverlay& o);
void placeDistanceMarker(const model::LessonState& s, window::KokubanOverlay& o, bool shown);
void placeDistanceLabel(const model::LessonState& s, window::KokubanOverlay& o);
void hideDistanceLabel(window::KokubanOverlay& o);

} // namespace blackboard
