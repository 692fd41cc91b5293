// 出す, 戻す and 最初に: move P by one step or back to B and bring every view up to date.
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "commands/form1.h"
#include "model/area_table.h"
#include "model/motion.h"
#include "panels/graph_panel.h"
#include "panels/table_panel.h"

namespace commands {

namespace {

// After P has moved: its marker, the readout, the figure, the distance marker and label, and
// the grid over the figure, in this order.
void showNewPosition(const model::LessonState& s, platform::Form1Window& w) {
    blackboard::placePMarker(s, w);
    w.text1.setText(model::readoutText(s.px));
    blackboard::drawFigure(s, w, static_cast<std::int16_t>(s.px));
    if (w.check4.isSet())
        blackboard::placeDistanceMarker(s, w, true);
    blackboard::placeDistanceLabel(s, w);
    if (w.check1.isSet())
        blackboard::drawGrid(w.kokuban->surface());
}

} // namespace

void Form1::susumuClick() {
    platform::Form1Window& w = window_;
    if (state_.px == model::gateX)
        model::buildAreaTable(state_);
    if (w.check3.isSet() && state_.px == model::gateX)
        panels::printTableColumn(state_, w, false);
    if (!model::forwardStep(state_))
        return;
    showNewPosition(state_, w);
    if (w.check2.isSet())
        panels::plotGraphStep(state_, w, false);
    if (w.check3.isSet())
        panels::printTableColumn(state_, w, false);
}

void Form1::modoruClick() {
    platform::Form1Window& w = window_;
    if (w.check3.isSet() && state_.px != model::gateX)
        panels::printTableColumn(state_, w, true);
    if (!model::backwardStep(state_))
        return;
    showNewPosition(state_, w);
    if (w.check2.isSet())
        panels::plotGraphStep(state_, w, true);
}

void Form1::command2Click() {
    platform::Form1Window& w = window_;
    state_.px = model::gateX - model::stepPx;
    modoruClick();
    w.hyo->surface().cls();
    panels::printTableColumn(state_, w, false);
    panels::drawGraphFrame(w.gamen->surface(), false);
    state_.penX = 35;
    state_.penY = 465;
    // A run in progress keeps its stop button.
    w.tomeru.setEnabled(running_);
    w.label4[6]->setVisible(false);
    panels::plotGraphStep(state_, w, false);
    if (w.check1.isSet())
        blackboard::drawGrid(w.kokuban->surface());
}

} // namespace commands
