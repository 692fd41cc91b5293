// A buffer of device pixels, opaque, row by row, tagged with its device pixels per logical one.
#pragma once

#include "raster/colors.h"
#include "raster/geometry.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

using Pixel = std::uint32_t;

// The alpha byte, and the three colour bytes, of a pixel in either byte order.
inline constexpr Pixel opaque = 0xFF000000;
inline constexpr Pixel rgbMask = 0x00FFFFFF;

// A pixel lies in memory in the byte order of the screen it goes to, so that it is handed over
// as it lies: B, G, R, A (0xFFRRGGBB) as Qt's 32-bit images take it, or R, G, B, A as a
// browser's canvas does, where the build defines TOLVANE_PIXELS_RGBA. Colours go in and come
// out as 0xRRGGBB either way; the alpha byte is the top one in both.
constexpr Pixel pixelOf(Rgb c) {
#if defined(TOLVANE_PIXELS_RGBA)
    return opaque | (c & 0xFF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
#else
    return opaque | (c & rgbMask);
#endif
}

constexpr Rgb rgbOf(Pixel p) {
#if defined(TOLVANE_PIXELS_RGBA)
    return (p & 0xFF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
#else
    return p & rgbMask;
#endif
}

// A ratio that is not a positive number stands for 1.
inline double saneRatio(double dpr) {
    return std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
}

// Where pixels are written: an image's rows, or a window's own buffer seen as one, row y lying
// stride pixels after row y - 1. It owns nothing.
struct PixelRows {
    Pixel* origin = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0, height = 0;
    double ratio = 1.0;

    Rect rect() const { return {0, 0, width, height}; }
    Pixel* row(int y) const { return origin + y * stride; }
};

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
    PixelRows rows() { return {pixels.data(), width, width, height, ratio}; }
};

// FNV-1a 64 over the width, the height and every pixel's colour, row by row: the hash under
// which both backends' tests know the golden pictures.
inline std::uint64_t pictureHash(const Image& img) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    const auto mix = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    };
    mix(static_cast<std::uint32_t>(img.width));
    mix(static_cast<std::uint32_t>(img.height));
    for (const Pixel p : img.pixels)
        mix(rgbOf(p));
    return h;
}

} // namespace raster
