// Start-up and the initial screen: the lesson afresh, with empty cells and P at B.
#include "blackboard/description.h"
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "blackboard/tray_outlines.h"
#include "commands/form1.h"
#include "panels/graph_panel.h"
#include "panels/table_panel.h"
#include "window/form1_design.h"

namespace commands {

void Form1::load() {
    platform::Form1Window& w = *window_;
    w.setWidthTwips(window::narrowWidthTwips);
    w.setHeightTwips(window::shortHeightTwips);
    w.check1().setValue(0);
    w.check2().setValue(0);
    w.check3().setValue(0);
    w.kokuban.surface().setDrawWidth(2);
    model::fillDiscTable(state_);
    state_.areaTable[0] = 0;
    showInitialScreen();
}

// The graph step that would follow the pen's reset does nothing at B, so it is left out.
void Form1::showInitialScreen() {
    platform::Form1Window& w = *window_;
    w.text1().setText(" 0.0");
    state_.dragKind = model::PieceKind::Empty;
    state_.cells.fill(model::PieceKind::Empty);
    w.kokuban.surface().cls();
    w.hyo.surface().cls();
    panels::printTableColumn(state_, w.hyo, w.text1().text(), false);
    panels::drawGraphFrame(w.gamen.surface(), false);
    state_.step = 0;
    blackboard::placeFrameAndMarkers(state_, w.kokubanItems);
    blackboard::homeTrayOutlines(w.kokubanItems);
    blackboard::describeBoard(state_, w.kokuban);
    pen_ = {};
    // A run in progress keeps its stop button.
    w.tomeru().setEnabled(running_);
    if (w.check1().isSet())
        blackboard::drawGrid(w.kokuban.surface());
}

void Form1::command1Click() {
    showInitialScreen();
}

} // namespace commands
