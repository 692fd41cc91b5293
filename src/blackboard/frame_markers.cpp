// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#include "blackboard/frame_markers.h"

#include "window/board.h"

namespace blackboard {

namespace {

constexpr int bracketDepth = 20, bracketRise = 15; // the bracket stands left of the gate
constexpr int cornerLabelRaise = 35;               // A and D stand above their corners
constexpr int dotRadius = 4;
constexpr int pLabelLeft = 18;   // the "Ｐ" label stands this far left of P
constexpr int lowLabelTop = 300; // the distance label close to B, clear of "B" and "Ｐ"
constexpr int nearB = 260;       // x of P left of which the label fits on the base line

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
    place(o.labelA, window::cornerA.x - 8, window::cornerA.y - cornerLabelRaise);
    place(o.labelB, window::cornerB.x + 4, window::cornerB.y);
    place(o.labelC, window::cornerC.x - 8, window::cornerC.y);
    place(o.labelD, window::cornerD.x - 8, window::cornerD.y - cornerLabelRaise);
    place(o.lengthLabel, (window::cornerB.x + window::cornerC.x) / 2.0 - 20, window::cornerB.y + 5);
    place(o.heightLabel, window::cornerC.x - 47, window::cornerA.y + 20);
    place(o.pLabel, window::pX(s) - pLabelLeft, window::cornerB.y);
}

void placeLines(const model::LessonState& s, window::KokubanOverlay& o) {
    setFrameLine(o.baseLine, 20, window::baseY, window::cornerC.x, window::cornerC.y);
    setFrameLine(o.sideCD, window::cornerC.x, window::cornerC.y, window::cornerD.x,
                 window::cornerD.y);
    setFrameLine(o.sideDA, window::cornerD.x, window::cornerD.y, window::cornerA.x,
                 window::cornerA.y);
    setFrameLine(o.gate, window::cornerA.x, window::cornerA.y, window::cornerB.x,
                 window::cornerB.y);
    setFrameLine(o.distanceMarker, window::gateX, window::hiddenY, window::pX(s), window::hiddenY);
    setFrameLine(o.gateBracket[0], window::cornerA.x, window::cornerA.y,
                 window::cornerA.x - bracketDepth, window::cornerA.y + bracketRise);
    setFrameLine(o.gateBracket[1], window::cornerA.x - bracketDepth,
                 window::cornerA.y + bracketRise, window::cornerB.x - bracketDepth,
                 window::cornerB.y - bracketRise);
    setFrameLine(o.gateBracket[2], window::cornerB.x - bracketDepth,
                 window::cornerB.y - bracketRise, window::cornerB.x, window::cornerB.y);
}

} // namespace

void hideDistanceLabel(window::KokubanOverlay& o) {
    o.distanceLabel.setVisible(false);
}

void placeFrameAndMarkers(const model::LessonState& s, window::KokubanOverlay& o) {
    placeLabels(s, o);
    o.pDot.setLeft(window::cornerB.x - dotRadius);
    o.pDot.setTop(window::cornerB.y - dotRadius);
    placeLines(s, o);
    place(o.distanceLabel, window::gateX, lowLabelTop);
    hideDistanceLabel(o);
}

void placePMarker(const model::LessonState& s, window::KokubanOverlay& o) {
    o.pLabel.setLeft(window::pX(s) - pLabelLeft);
    o.pDot.setLeft(window::pX(s) - dotRadius);
}

void placeDistanceMarker(const model::LessonState& s, window::KokubanOverlay& o, bool shown) {
    // Hidden, the marker keeps its length but lies below the blackboard's visible area.
    const double y = shown ? window::cornerB.y : window::hiddenY;
    raster::OverlayLine& marker = o.distanceMarker;
    marker.setX1(window::cornerB.x);
    marker.setY1(y);
    marker.setX2(window::pX(s));
    marker.setY2(y);
}

void placeDistanceLabel(const model::LessonState& s, window::KokubanOverlay& o) {
    raster::OverlayLabel& label = o.distanceLabel;
    label.setLeft((window::pX(s) + window::gateX) / 2.0 - 22);
    // Close to B the label would sit on the "B" and "Ｐ" labels, so it goes lower.
    label.setTop(window::pX(s) > nearB ? lowLabelTop : window::baseY);
    label.setVisible(s.step > 0);
}

} // namespace blackboard
