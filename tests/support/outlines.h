// Where an outline's lines lie, for the tests that move the tray outlines.
#pragma once

#include "raster/overlay.h"

#include <QRectF>

#include <algorithm>
#include <span>

// The box spanned by all lines of an outline.
inline QRectF span(std::span<const raster::OverlayLine> lines) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const raster::OverlayLine& l : lines) {
        x0 = std::min({x0, l.x1(), l.x2()});
        y0 = std::min({y0, l.y1(), l.y2()});
        x1 = std::max({x1, l.x1(), l.x2()});
        y1 = std::max({y1, l.y1(), l.y2()});
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}
