// The four yellow piece outlines: at home in the tray, or anywhere under the pointer.
#pragma once

#include "platform/form1_window.h"

#include <cstdint>

namespace blackboard {

void placeSquareOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t);
void placeHalfOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t);
void placeTriangleOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t);
void placeDiscOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t);
void homeTrayOutlines(platform::Form1Window& w);

} // namespace blackboard
