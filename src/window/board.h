// The blackboard's geometry in its pixels: the frame ABCD, the gate, P's place, the tray's bands.
#pragma once

#include "model/lesson_state.h"

namespace window {

constexpr int pxPerCm = 18;
constexpr int cellPx = pxPerCm * model::cellCm;
constexpr int stepPx = pxPerCm / model::stepsPerCm;
static_assert(stepPx * model::stepsPerCm == pxPerCm, "a step is a whole number of pixels");

// The frame: the gate AB at x = gateX, the cells from there to CD, between its top and base.
constexpr int gateX = 310;
constexpr int frameTop = 180;
constexpr int baseY = 270;
constexpr int frameRight = gateX + cellPx * model::cellCount;

struct Point {
    int x, y;
};
constexpr Point cornerA{gateX, frameTop}, cornerB{gateX, baseY}, cornerC{frameRight, baseY},
    cornerD{frameRight, frameTop};

// A press above trayBottom is on the tray; between frameTop and baseY, on the cells. While a
// piece is dragged above instantBottom its outline is shown at once.
constexpr int trayBottom = 100;
constexpr int instantBottom = 150;
// An overlay line put here lies below the board's visible area.
constexpr int hiddenY = 800;

// x of P after this many steps from B.
constexpr int pX(int step) {
    return gateX - stepPx * step;
}
constexpr int pX(const model::LessonState& s) {
    return pX(s.step);
}
constexpr int endX = pX(model::lastStep);

// The left edge of cell i when P is at x = left.
constexpr int cellLeft(int left, int i) {
    return left + cellPx * i;
}

} // namespace window
