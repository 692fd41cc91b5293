// The rectangles a picture has to show again, and the rows of an image that really changed.
#pragma once

#include "raster/geometry.h"
#include "raster/image.h"

#include <vector>

namespace raster {

// A few rectangles, joined where joining composes nothing in vain, so the many strokes of a
// step inside what its Cls cleared stay one rectangle, while far-apart places stay apart.
class Damage {
  public:
    // False when the rectangles already cover r.
    bool add(Rect r);
    std::vector<Rect> take();
    bool empty() const { return rects_.empty(); }
    Rect bounds() const;

  private:
    std::vector<Rect> rects_;
};

// Of the device rectangle area, the bands of rows whose pixels in now differ from kept, each
// as the rectangle from its first to its last changed pixel, and neighbouring bands joined where
// that composes little in vain; kept is brought up to date.
void addChangedBands(const Image& now, Image& kept, const Rect& area, std::vector<Rect>& out);

} // namespace raster
