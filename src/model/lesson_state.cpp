// Start-up data and the full reset of the lesson record.
#include "model/lesson_state.h"

namespace model {

void fillDiscTable(LessonState& s) {
    for (std::size_t j = 0; j < discTableTenths.size(); ++j)
        s.discTable[j] = fromTenths(discTableTenths[j]);
}

void resetLesson(LessonState& s) {
    s.dragKind = PieceKind::Empty;
    s.cells.fill(PieceKind::Empty);
    s.ax = 310, s.ay = 180;
    s.bx = 310, s.by = 270;
    s.cx = 580, s.cy = 270;
    s.dx = 580, s.dy = 180;
    s.px = gateX;
    s.py = 270;
    s.penX = 35;
    s.penY = 465;
}

} // namespace model
