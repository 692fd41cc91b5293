// FLOODFILLBORDER as a span fill, with its scratch lists kept from one fill to the next.
#pragma once

#include "raster/canvas.h"
#include "raster/colors.h"
#include "raster/image.h"

#include <vector>

namespace raster {

class BorderFill {
  public:
    // From the seed, paints with color every 4-connected pixel whose colour is not the border
    // colour; gives the device pixels changed, none from a seed on the border or outside.
    // With record, the runs painted are added to it.
    Rect fill(Image& img, Point seed, Rgb border, Rgb color, std::vector<Run>* record = nullptr);

  private:
    struct Pending {
        int x1, x2, y, dy;
    };
    struct Span {
        int x1, x2;
    };

    bool notBorder(const Pixel* line, int x) const;
    const Span* paintedAt(const Pixel* line, const std::vector<Span>& spans, int x) const;
    int nextPainted(const std::vector<Span>& spans, int x) const;
    bool fillable(const Pixel* line, const std::vector<Span>& spans, int x) const;
    int paintToBorder(Pixel* line, int x, int limit) const;
    int paint(std::vector<Span>& spans, int y, int x1, int limit);
    void scan(Pending p);

    // The fill in progress.
    Image* img_ = nullptr;
    int w_ = 0, h_ = 0;
    Pixel border_ = 0, color_ = 0;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0; // of what it has painted
    // Kept, so that a fill allocates nothing once warm.
    std::vector<Pending> pending_;
    std::vector<std::vector<Span>> painted_; // per row, the runs this fill has painted
};

} // namespace raster
