// The sliding figure drawn into the blackboard's image: gate line, pieces, two-tone fill, grid.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

#include <cstdint>

namespace blackboard {

// Rebuilds the whole image for P at x = left (a value 310 − 9k).
void drawFigure(const model::LessonState& s, platform::Form1Window& w, std::int16_t left);
void drawDiscPiece(platform::Surface& board, std::int16_t L);
void drawTrianglePiece(platform::Surface& board, std::int16_t L);
void drawHalfPiece(platform::Surface& board, std::int16_t L);
void drawSquarePiece(platform::Surface& board, std::int16_t L);
void drawGrid(platform::Surface& board);

} // namespace blackboard
