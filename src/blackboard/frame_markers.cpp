// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#include "blackboard/frame_markers.h"

namespace blackboard {

namespace {

// The frame's lines are set X1, X2, Y1, Y2, the order in which the design places them.
void setFrameLine(raster::OverlayLine& line, double x1, double y1, double x2, double y2) {
    line.setX1(x1);
    line.setX2(x2);
    line.setY1(y1);
    line.setY2(y2);
}

void place(raster::OverlayLabel& label, double left, double top) {
    label.setLeft(left);
    label.setTop(top);
}

void placeLabels(const model::LessonState& s, window::KokubanOverlay& o) {
    place(o.label4[0], s.ax - 8, s.ay - 35);
    place(o.label4[1], s.bx + 4, s.by);
    place(o.label4[2], s.cx - 8, s.cy);
    place(o.label4[3], s.dx - 8, s.dy - 35);
    place(o.label4[4], (s.bx + s.cx) / 2.0 - 20, s.by + 5);
    place(o.label4[5], s.cx - 47, s.ay + 20);
    place(o.label4[8], s.px - 18, s.by);
}

void placeLines(const model::LessonState& s, window::KokubanOverlay& o) {
    setFrameLine(o.line5[0], 20, s.py, s.cx, s.cy);
    setFrameLine(o.line5[1], s.cx, s.cy, s.dx, s.dy);
    setFrameLine(o.line5[2], s.dx, s.dy, s.ax, s.ay);
    setFrameLine(o.line5[3], s.ax, s.ay, s.bx, s.by);
    setFrameLine(o.line5[4], 310, 800, s.px, 800);
    setFrameLine(o.line5[5], s.ax, s.ay, s.ax - 20, s.ay + 15);
    setFrameLine(o.line5[6], s.ax - 20, s.ay + 15, s.bx - 20, s.by - 15);
    setFrameLine(o.line5[7], s.bx - 20, s.by - 15, s.bx, s.by);
}

} // namespace

void placeFrameAndMarkers(const model::LessonState& s, window::KokubanOverlay& o) {
    placeLabels(s, o);
    o.shape1.setLeft(s.bx - 4);
    o.shape1.setTop(s.by - 4);
    placeLines(s, o);
    place(o.label4[6], 310, 300);
    o.label4[6].setVisible(false);
}

void placePMarker(const model::LessonState& s, window::KokubanOverlay& o) {
    o.label4[8].setLeft(s.px - 18);
    o.shape1.setLeft(s.px - 4);
}

void placeDistanceMarker(const model::LessonState& s, window::KokubanOverlay& o, bool shown) {
    // Hidden, the marker keeps its length but lies below the blackboard's visible area.
    const double y = shown ? s.by : 800;
    raster::OverlayLine& marker = o.line5[4];
    marker.setX1(s.bx);
    marker.setY1(y);
    marker.setX2(s.px);
    marker.setY2(y);
}

void placeDistanceLabel(const model::LessonState& s, window::KokubanOverlay& o) {
    raster::OverlayLabel& label = o.label4[6];
    label.setLeft((s.px + 310) / 2.0 - 22);
    // Close to B the label would sit on the "B" and "Ｐ" labels, so it goes lower.
    label.setTop(s.px > 260 ? 300 : 270);
    label.setVisible(s.px < 310);
}

} // namespace blackboard
