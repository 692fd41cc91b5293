// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#include "blackboard/frame_markers.h"

namespace blackboard {

namespace {

// The frame's lines are set X1, X2, Y1, Y2, the order in which the design places them.
void setFrameLine(platform::OverlayLine* line, double x1, double y1, double x2, double y2) {
    line->setX1(x1);
    line->setX2(x2);
    line->setY1(y1);
    line->setY2(y2);
}

void place(platform::OverlayLabel* label, double left, double top) {
    label->setLeft(left);
    label->setTop(top);
}

void placeLabels(const model::LessonState& s, platform::Form1Window& w) {
    place(w.label4[0], s.ax - 8, s.ay - 35);
    place(w.label4[1], s.bx + 4, s.by);
    place(w.label4[2], s.cx - 8, s.cy);
    place(w.label4[3], s.dx - 8, s.dy - 35);
    place(w.label4[4], (s.bx + s.cx) / 2.0 - 20, s.by + 5);
    place(w.label4[5], s.cx - 47, s.ay + 20);
    place(w.label4[8], s.px - 18, s.by);
}

void placeLines(const model::LessonState& s, platform::Form1Window& w) {
    setFrameLine(w.line5[0], 20, s.py, s.cx, s.cy);
    setFrameLine(w.line5[1], s.cx, s.cy, s.dx, s.dy);
    setFrameLine(w.line5[2], s.dx, s.dy, s.ax, s.ay);
    setFrameLine(w.line5[3], s.ax, s.ay, s.bx, s.by);
    setFrameLine(w.line5[4], 310, 800, s.px, 800);
    setFrameLine(w.line5[5], s.ax, s.ay, s.ax - 20, s.ay + 15);
    setFrameLine(w.line5[6], s.ax - 20, s.ay + 15, s.bx - 20, s.by - 15);
    setFrameLine(w.line5[7], s.bx - 20, s.by - 15, s.bx, s.by);
}

} // namespace

void placeFrameAndMarkers(const model::LessonState& s, platform::Form1Window& w) {
    placeLabels(s, w);
    w.shape1->setLeft(s.bx - 4);
    w.shape1->setTop(s.by - 4);
    placeLines(s, w);
    place(w.label4[6], 310, 300);
    w.label4[6]->setVisible(false);
}

void placePMarker(const model::LessonState& s, platform::Form1Window& w) {
    w.label4[8]->setLeft(s.px - 18);
    w.shape1->setLeft(s.px - 4);
}

void placeDistanceMarker(const model::LessonState& s, platform::Form1Window& w, bool shown) {
    // Hidden, the marker keeps its length but lies below the blackboard's visible area.
    const double y = shown ? s.by : 800;
    platform::OverlayLine* marker = w.line5[4];
    marker->setX1(s.bx);
    marker->setY1(y);
    marker->setX2(s.px);
    marker->setY2(y);
}

void placeDistanceLabel(const model::LessonState& s, platform::Form1Window& w) {
    platform::OverlayLabel* label = w.label4[6];
    label->setLeft((s.px + 310) / 2.0 - 22);
    // Close to B the label would sit on the "B" and "Ｐ" labels, so it goes lower.
    label->setTop(s.px > 260 ? 300 : 270);
    label->setVisible(s.px < 310);
}

} // namespace blackboard
