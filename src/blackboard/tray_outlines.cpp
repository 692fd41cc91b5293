// The four yellow piece outlines: at home in the tray, or anywhere under the pointer.
#include "blackboard/tray_outlines.h"

#include <array>
#include <cstddef>

namespace blackboard {

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

constexpr std::array<Segment, 4> squareOutline = {{
    {0, 0, 90, 0},
    {90, 0, 90, 90},
    {90, 90, 0, 90},
    {0, 90, 0, 0},
}};

constexpr std::array<Segment, 4> halfOutline = {{
    {0, 45, 90, 45},
    {90, 45, 90, 90},
    {90, 90, 0, 90},
    {0, 90, 0, 45},
}};

constexpr std::array<Segment, 3> triangleOutline = {{
    {0, 90, 90, 0},
    {90, 0, 90, 90},
    {90, 90, 0, 90},
}};

struct Point {
    int x, y;
};

// A hand-drawn arc, not the exact circle: it is the shape pupils know from the tray.
constexpr std::array<Point, 11> discArc = {{
    {0, 90},
    {9, 51},
    {18, 36},
    {27, 26},
    {36, 16},
    {45, 12},
    {54, 8},
    {63, 4},
    {72, 2},
    {81, 1},
    {90, 0},
}};

constexpr std::array<Segment, 12> makeDiscOutline() {
    std::array<Segment, 12> out{};
    for (std::size_t k = 0; k + 1 < discArc.size(); ++k)
        out[k] = {discArc[k].x, discArc[k].y, discArc[k + 1].x, discArc[k + 1].y};
    out[10] = {90, 0, 90, 90};
    out[11] = {90, 90, 0, 90};
    return out;
}

constexpr std::array<Segment, 12> discOutline = makeDiscOutline();

template <std::size_t N>
void placeOutline(const std::array<platform::OverlayLine*, N>& lines,
                  const std::array<Segment, N>& shape, int l, int t) {
    for (std::size_t i = 0; i < N; ++i) {
        lines[i]->setX1(l + shape[i].x1);
        lines[i]->setY1(t + shape[i].y1);
        lines[i]->setX2(l + shape[i].x2);
        lines[i]->setY2(t + shape[i].y2);
    }
}

} // namespace

void placeSquareOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t) {
    placeOutline(w.line6, squareOutline, l, t);
}

void placeHalfOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t) {
    placeOutline(w.line7, halfOutline, l, t);
}

void placeTriangleOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t) {
    placeOutline(w.line8, triangleOutline, l, t);
}

void placeDiscOutline(platform::Form1Window& w, std::int16_t l, std::int16_t t) {
    placeOutline(w.line9, discOutline, l, t);
}

void homeTrayOutlines(platform::Form1Window& w) {
    placeSquareOutline(w, 500, 10);
    placeHalfOutline(w, 400, 10);
    placeTriangleOutline(w, 300, 10);
    placeDiscOutline(w, 200, 10);
}

} // namespace blackboard
