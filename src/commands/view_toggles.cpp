// 方眼, グラフ, 表, the distance-marker box, and 終了.
#include "blackboard/figure.h"
#include "blackboard/frame_markers.h"
#include "commands/form1.h"
#include "panels/table_panel.h"

namespace commands {

void Form1::check1Click() {
    if (window_.check1.isSet())
        blackboard::drawGrid(window_.kokuban->surface());
    else
        blackboard::drawFigure(state_, window_, static_cast<std::int16_t>(state_.px));
}

void Form1::check2Click() {
    window_.setWidthTwips(window_.check2.isSet() ? 15700 : 9700);
}

void Form1::check3Click() {
    if (window_.check3.isSet()) {
        window_.setHeightTwips(10700);
        window_.hyo->surface().cls();
        panels::printTableColumn(state_, window_, false);
    } else {
        window_.setHeightTwips(8700);
    }
}

void Form1::check4Click() {
    blackboard::placeDistanceMarker(state_, window_, window_.check4.isSet());
}

void Form1::endClick() {
    pause_.end();
    window_.hide();
    platform::quitApplication();
}

} // namespace commands
