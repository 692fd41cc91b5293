// The yellow piece outlines of the tray: at home there, or anywhere under the pointer.
#pragma once

#include "model/lesson_state.h"
#include "window/overlays.h"

#include <cstdint>

namespace blackboard {

// The tray outline of a kind with its top-left corner at (l, t); nothing for Empty.
void placeOutline(window::KokubanOverlay& o, model::PieceKind kind, std::int16_t l, std::int16_t t);
void homeTrayOutlines(window::KokubanOverlay& o);

} // namespace blackboard
