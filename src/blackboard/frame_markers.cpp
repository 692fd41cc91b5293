// The frame ABCD, the gate bracket, the P label and dot, the distance marker and its label.
#include "blackboard/frame_markers.h"

#include "blackboard/board.h"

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
    place(o.labelA, cornerA.x - 8, cornerA.y - cornerLabelRaise);
    place(o.labelB, cornerB.x + 4, cornerB.y);
    place(o.labelC, cornerC.x - 8, cornerC.y);
    place(o.labelD, cornerD.x - 8, cornerD.y - cornerLabelRaise);
    place(o.lengthLabel, (cornerB.x + cornerC.x) / 2.0 - 20, cornerB.y + 5);
    place(o.heightLabel, cornerC.x - 47, cornerA.y + 20);
    place(o.pLabel, pX(s) - pLabelLeft, cornerB.y);
}

void placeLines(const model::LessonState& s, window::KokubanOverlay& o) {
    setFrameLine(o.baseLine, 20, baseY, cornerC.x, cornerC.y);
    setFrameLine(o.sideCD, cornerC.x, cornerC.y, cornerD.x, cornerD.y);
    setFrameLine(o.sideDA, cornerD.x, cornerD.y, cornerA.x, cornerA.y);
    setFrameLine(o.gate, cornerA.x, cornerA.y, cornerB.x, cornerB.y);
    setFrameLine(o.distanceMarker, gateX, hiddenY, pX(s), hiddenY);
    setFrameLine(o.gateBracket[0], cornerA.x, cornerA.y, cornerA.x - bracketDepth,
                 cornerA.y + bracketRise);
    setFrameLine(o.gateBracket[1], cornerA.x - bracketDepth, cornerA.y + bracketRise,
                 cornerB.x - bracketDepth, cornerB.y - bracketRise);
    setFrameLine(o.gateBracket[2], cornerB.x - bracketDepth, cornerB.y - bracketRise, cornerB.x,
                 cornerB.y);
}

} // namespace

void hideDistanceLabel(window::KokubanOverlay& o) {
    o.distanceLabel.setVisible(false);
}

void placeFrameAndMarkers(const model::LessonState& s, window::KokubanOverlay& o) {
    placeLabels(s, o);
    o.pDot.setLeft(cornerB.x - dotRadius);
    o.pDot.setTop(cornerB.y - dotRadius);
    placeLines(s, o);
    place(o.distanceLabel, gateX, lowLabelTop);
    hideDistanceLabel(o);
}

void placePMarker(const model::LessonState& s, window::KokubanOverlay& o) {
    o.pLabel.setLeft(pX(s) - pLabelLeft);
    o.pDot.setLeft(pX(s) - dotRadius);
}

void placeDistanceMarker(const model::LessonState& s, window::KokubanOverlay& o, bool shown) {
    // Hidden, the marker keeps its length but lies below the blackboard's visible area.
    const double y = shown ? cornerB.y : hiddenY;
    raster::OverlayLine& marker = o.distanceMarker;
    marker.setX1(cornerB.x);
    marker.setY1(y);
    marker.setX2(pX(s));
    marker.setY2(y);
}

void placeDistanceLabel(const model::LessonState& s, window::KokubanOverlay& o) {
    raster::OverlayLabel& label = o.distanceLabel;
    label.setLeft((pX(s) + gateX) / 2.0 - 22);
    // Close to B the label would sit on the "B" and "Ｐ" labels, so it goes lower.
    label.setTop(pX(s) > nearB ? lowLabelTop : baseY);
    label.setVisible(s.step > 0);
}

} // namespace blackboard
