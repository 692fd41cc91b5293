// Whole-pixel points and rectangles, for device and logical pixels alike.
#pragma once

#include <algorithm>

namespace raster {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Left, top, width and height; right() and bottom() are the last pixels inside.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;

    // Both corners are inside, hence the + 1: left 3 and right 5 give w 3. A right below left
    // gives w of 0 or less, an empty rectangle.
    static constexpr Rect fromCorners(int left, int top, int right, int bottom) {
        return {left, top, right - left + 1, bottom - top + 1};
    }
    constexpr bool isEmpty() const { return w <= 0 || h <= 0; }
    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + w - 1; }
    constexpr int bottom() const { return y + h - 1; }
    constexpr bool contains(int px, int py) const {
        return px >= x && px <= right() && py >= y && py <= bottom();
    }
    // An empty r counts as inside any rectangle, even an empty one.
    constexpr bool contains(const Rect& r) const {
        return r.isEmpty() || (!isEmpty() && r.x >= x && r.y >= y && r.right() <= right() &&
                               r.bottom() <= bottom());
    }
    // Needs a shared pixel: x 0, w 4 ends at 3, so a neighbour starting at x 4 doesn't intersect
    // it.
    constexpr bool intersects(const Rect& r) const { return !(*this & r).isEmpty(); }
    constexpr Rect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    // Offsets move the edges, not the size: adjusted(-1, -1, 1, 1) grows every side by one pixel,
    // so w and h rise by 2.
    constexpr Rect adjusted(int l, int t, int r, int b) const {
        return fromCorners(x + l, y + t, right() + r, bottom() + b);
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr Rect operator|(const Rect& r) const {
        // Without this, a default Rect gathering a union would drag it to the origin.
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        return fromCorners(std::min(x, r.x), std::min(y, r.y), std::max(right(), r.right()),
                           std::max(bottom(), r.bottom()));
    }
    constexpr Rect operator&(const Rect& r) const {
        const Rect out = fromCorners(std::max(x, r.x), std::max(y, r.y),
                                     std::min(right(), r.right()), std::min(bottom(), r.bottom()));
        // Rectangles apart give zero or negative sizes; they become the one default Rect.
        return out.isEmpty() ? Rect{} : out;
    }
    constexpr Rect& operator|=(const Rect& r) { return *this = *this | r; }
    // Compares fields, so empty rectangles at different places are unequal; isEmpty() tests
    // emptiness.
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace raster
