// A buffer of device pixels, 0xFFRRGGBB row by row, tagged with its device pixels per logical one.
#pragma once

#include "raster/geometry.h"

#include <cstdint>
#include <vector>

namespace raster {

using Pixel = std::uint32_t;

struct Image {
    int width = 0, height = 0;
    double ratio = 1.0;
    std::vector<Pixel> pixels;

    Image() = default;
    Image(int w, int h, double r) : width(w), height(h), ratio(r), pixels(std::size_t(w) * h) {}

    bool isNull() const { return width <= 0 || height <= 0; }
    Rect rect() const { return {0, 0, width, height}; }
    Pixel* row(int y) { return pixels.data() + std::size_t(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + std::size_t(y) * width; }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

} // namespace raster
