// The blackboard as a drop leaves it, at a ratio: its pen 2 px wide and light yellow.
#pragma once

#include "platform/qt/form1_window.h"
#include "raster/surface.h"

inline raster::Surface& boardAfterADrop(platform::qt::Form1Window& w, double ratio) {
    raster::Surface& board = w.kokuban.surface();
    board.setDevicePixelRatio(ratio);
    board.setDrawWidth(2);
    board.setForeColor(0xFFFF00);
    return board;
}
