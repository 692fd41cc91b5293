// 方眼, グラフ, 表, the distance-marker box, and 終了.
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "commands/form1.h"
#include "panels/table_panel.h"
#include "window/board.h"
#include "window/form1_design.h"

namespace commands {

void Form1::check1Click() {
    platform::Form1Window& w = *window_;
    // The grid is drawn into the same image as the figure, so it can be added on top but removed
    // only by rebuilding the whole figure at P.
    if (w.check1().isSet())
        blackboard::drawGrid(w.kokuban.surface());
    else
        blackboard::drawFigure(state_, w.kokuban.surface(), false,
                               static_cast<std::int16_t>(window::pX(state_)));
}

void Form1::check2Click() {
    window_->setWidthTwips(window_->check2().isSet() ? window::wideWidthTwips
                                                     : window::narrowWidthTwips);
}

void Form1::check3Click() {
    platform::Form1Window& w = *window_;
    if (w.check3().isSet()) {
        w.setHeightTwips(window::tallHeightTwips);
        // Only the column for the present step is printed after clearing; columns of earlier steps
        // do not come back.
        w.hyo.surface().cls();
        panels::printTableColumn(state_, w.hyo, w.text1().text(), false);
    } else {
        w.setHeightTwips(window::shortHeightTwips);
    }
}

void Form1::check4Click() {
    blackboard::placeDistanceMarker(state_, window_->kokubanItems, window_->check4().isSet());
}

void Form1::endClick() {
    // The pause ends before the quit, so a run waiting in jidouClick finds ended() true and
    // returns without touching the controls again.
    window_->pause().end();
    window_->quit();
}

} // namespace commands
