// Start-up and the initial screen: the lesson afresh, with empty cells and P at B.
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "blackboard/tray_outlines.h"
#include "commands/form1.h"
#include "panels/graph_panel.h"
#include "panels/table_panel.h"

namespace commands {

void Form1::load() {
    window_.setWidthTwips(9700);
    window_.setHeightTwips(8700);
    window_.check1.setValue(0);
    window_.check2.setValue(0);
    window_.check3.setValue(0);
    window_.kokuban->surface().setDrawWidth(2);
    model::fillDiscTable(state_);
    state_.areaTable[0] = 0;
    showInitialScreen();
}

void Form1::showInitialScreen() {
    platform::Form1Window& w = window_;
    w.text1.setText(" 0.0");
    state_.dragKind = model::PieceKind::Empty;
    state_.cells.fill(model::PieceKind::Empty);
    w.kokuban->surface().cls();
    w.hyo->surface().cls();
    panels::printTableColumn(state_, w, false);
    panels::drawGraphFrame(w.gamen->surface(), false);
    model::setCorners(state_);
    blackboard::placeFrameAndMarkers(state_, w);
    blackboard::homeTrayOutlines(w);
    state_.penX = 35;
    state_.penY = 465;
    // A run in progress keeps its stop button.
    w.tomeru.setEnabled(running_);
    panels::plotGraphStep(state_, w, false);
    if (w.check1.isSet())
        blackboard::drawGrid(w.kokuban->surface());
}

void Form1::command1Click() {
    showInitialScreen();
}

} // namespace commands
