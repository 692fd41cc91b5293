// Start-up data of the lesson record: the quarter disc's areas and the frame's corners.
#include "model/lesson_state.h"

namespace model {

void fillDiscTable(LessonState& s) {
    for (std::size_t j = 0; j < discTableTenths.size(); ++j)
        s.discTable[j] = fromTenths(discTableTenths[j]);
}

void setCorners(LessonState& s) {
    s.ax = 310, s.ay = 180;
    s.bx = 310, s.by = 270;
    s.cx = 580, s.cy = 270;
    s.dx = 580, s.dy = 180;
    s.px = gateX;
    s.py = 270;
}

void resetPen(LessonState& s) {
    s.penX = graphOriginX;
    s.penY = graphOriginY;
}

} // namespace model
