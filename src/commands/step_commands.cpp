// 出す, 戻す and 最初に: move P by one step or back to B and bring every view up to date.
#include "blackboard/description.h"
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "commands/form1.h"
#include "model/area_table.h"
#include "model/motion.h"
#include "panels/graph_panel.h"
#include "panels/table_panel.h"
#include "window/board.h"

namespace commands {

void Form1::showNewPosition() {
    platform::Form1Window& w = *window_;
    blackboard::placePMarker(state_, w.kokubanItems);
    w.text1().setText(model::readoutText(state_.step));
    const auto left = static_cast<std::int16_t>(window::pX(state_));
    if (w.check1().isSet())
        blackboard::drawFigureUnderGrid(state_, w.kokuban.surface(), left);
    else
        blackboard::drawFigure(state_, w.kokuban.surface(), false, left);
    if (w.check4().isSet())
        blackboard::placeDistanceMarker(state_, w.kokubanItems, true);
    blackboard::placeDistanceLabel(state_, w.kokubanItems);
    blackboard::describeBoard(state_, w.kokuban);
}

void Form1::susumuClick() {
    platform::Form1Window& w = *window_;
    if (state_.step == 0)
        model::buildAreaTable(state_);
    if (w.check3().isSet() && state_.step == 0)
        panels::printTableColumn(state_, w.hyo, w.text1().text(), false);
    if (!model::forwardStep(state_))
        return;
    showNewPosition();
    if (w.check2().isSet())
        panels::plotGraphStep(state_, pen_, w.gamen, w.text1().text(), false);
    if (w.check3().isSet())
        panels::printTableColumn(state_, w.hyo, w.text1().text(), false);
}

void Form1::modoruClick() {
    platform::Form1Window& w = *window_;
    if (w.check3().isSet() && state_.step != 0)
        panels::printTableColumn(state_, w.hyo, w.text1().text(), true);
    if (!model::backwardStep(state_))
        return;
    showNewPosition();
    if (w.check2().isSet())
        panels::plotGraphStep(state_, pen_, w.gamen, w.text1().text(), true);
}

// The graph step that would follow the pen's reset does nothing at B, so it is left out.
void Form1::command2Click() {
    platform::Form1Window& w = *window_;
    state_.step = 1;
    modoruClick();
    w.hyo.surface().cls();
    panels::printTableColumn(state_, w.hyo, w.text1().text(), false);
    panels::drawGraphFrame(w.gamen.surface(), false);
    pen_ = {};
    // A run in progress keeps its stop button.
    w.tomeru().setEnabled(running_);
    blackboard::hideDistanceLabel(w.kokubanItems);
    if (w.check1().isSet())
        blackboard::drawGrid(w.kokuban.surface());
}

} // namespace commands
