// Colours as 0xRRGGBB: the 16-colour QBColor table and the design's &H00BBGGRR literals.
#pragma once

#include <array>
#include <cstdint>

namespace raster {

using Rgb = std::uint32_t;

constexpr std::array<Rgb, 16> qbColorTable = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

constexpr Rgb qbColor(int n) {
    return qbColorTable[static_cast<std::size_t>(n & 15)];
}

// A design literal &H00BBGGRR: blue, green and red bytes.
constexpr Rgb vbColor(std::uint32_t bbggrr) {
    return ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
}

} // namespace raster
