// Counting a surface's pixels by colour, for the tests that read real images.
#pragma once

#include "raster/surface.h"

#include <QRect>

// Pixels of colour c in the rectangle r, clipped to the image.
inline int countIn(const raster::Surface& s, QRect r, raster::Rgb c) {
    int n = 0;
    r = r.intersected(QRect(0, 0, s.width(), s.height()));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += s.pixel(x, y) == c ? 1 : 0;
    return n;
}

inline int countAll(const raster::Surface& s, raster::Rgb c) {
    return countIn(s, QRect(0, 0, s.width(), s.height()), c);
}
