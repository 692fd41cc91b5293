// Blocks found row by row from the stretches the runs leave, without painting their pixels.
#include "raster/blocks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace raster {
namespace {

// Pixels x0..x1 of a row in one colour.
struct Stretch {
    int x0, x1;
    Pixel color;
};

// What runs leave in one row: stretches in the order of their pixels, apart, and never two of
// one colour touching, so each is a block's row as it stands. A run costs a few stretches'
// work, whatever its length.
class Row {
  public:
    void clear() { s_.clear(); }
    const std::vector<Stretch>& stretches() const { return s_; }

    void paint(int x0, int x1, Pixel c) {
        // Drawing mostly goes left to right.
        if (s_.empty() || x0 > s_.back().x1 + 1) {
            s_.push_back({x0, x1, c});
            return;
        }
        auto first = s_.begin();
        while (first->x1 < x0 - 1)
            ++first;
        if (first->x1 == x0 - 1 && first->color != c)
            ++first;
        auto last = first;
        while (last != s_.end() && (last->x0 <= x1 || (last->x0 == x1 + 1 && last->color == c)))
            ++last;
        // first..last: what the run covers, and what touches it in its colour.
        std::array<Stretch, 3> now;
        std::size_t n = 0;
        std::optional<Stretch> right;
        if (first != last) {
            const Stretch a = *first, b = *std::prev(last);
            if (a.x0 < x0 && a.color == c)
                x0 = a.x0;
            else if (a.x0 < x0)
                now[n++] = {a.x0, x0 - 1, a.color};
            if (b.x1 > x1 && b.color == c)
                x1 = b.x1;
            else if (b.x1 > x1)
                right = Stretch{x1 + 1, b.x1, b.color};
        }
        now[n++] = {x0, x1, c};
        if (right)
            now[n++] = *right;
        replace(first, last, now.data(), n);
    }

  private:
    void replace(std::vector<Stretch>::iterator first, std::vector<Stretch>::iterator last,
                 const Stretch* now, std::size_t n) {
        const auto covered = static_cast<std::size_t>(last - first);
        const std::size_t kept = std::min(covered, n);
        std::copy_n(now, kept, first);
        if (covered > n)
            s_.erase(first + static_cast<std::ptrdiff_t>(n), last);
        else
            s_.insert(last, now + kept, now + n);
    }

    std::vector<Stretch> s_;
};

// The runs of each row of bounds, by index, each row's in the order painted.
struct Rows {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> starts; // of each row, and the end of the last

    Rows(const std::vector<Run>& runs, const Rect& bounds)
        : order(runs.size()), starts(static_cast<std::size_t>(bounds.h) + 1, 0) {
        for (const Run& r : runs)
            ++starts[static_cast<std::size_t>(r.y - bounds.y) + 1];
        for (std::size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::uint32_t i = 0; i < runs.size(); ++i)
            order[next[static_cast<std::size_t>(runs[i].y - bounds.y)]++] = i;
    }
};

} // namespace

Rect boundsOf(const std::vector<Run>& runs) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Run& r : runs) {
        left = std::min(left, r.x0);
        right = std::max(right, r.x1);
        top = std::min(top, r.y);
        bottom = std::max(bottom, r.y);
    }
    return runs.empty() ? Rect{} : Rect::fromCorners(left, top, right, bottom);
}

std::vector<Block> blocksOf(const std::vector<Run>& runs, const Rect& bounds) {
    std::vector<Block> out;
    if (std::any_of(runs.begin(), runs.end(),
                    [](const Run& r) { return (r.color & opaque) != opaque; })) {
        for (const Run& each : runs)
            out.push_back({each.y, each.y, each.x0, each.x1, each.color});
        return out;
    }
    const Rows rows(runs, bounds);
    Row row;
    // The blocks that reached the row above, in the order of their pixels, as each row's are.
    std::vector<std::size_t> above, here;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const auto i = static_cast<std::size_t>(y - bounds.y);
        row.clear();
        for (std::uint32_t k = rows.starts[i]; k < rows.starts[i + 1]; ++k) {
            const Run& r = runs[rows.order[k]];
            row.paint(r.x0, r.x1, r.color);
        }
        here.clear();
        std::size_t k = 0;
        for (const Stretch& s : row.stretches()) {
            while (k < above.size() && out[above[k]].x0 < s.x0)
                ++k;
            if (k < above.size() && out[above[k]].x0 == s.x0 && out[above[k]].x1 == s.x1 &&
                out[above[k]].color == s.color) {
                out[above[k]].y1 = y;
                here.push_back(above[k]);
            } else {
                here.push_back(out.size());
                out.push_back({y, y, s.x0, s.x1, s.color});
            }
        }
        std::swap(above, here);
    }
    return out;
}

} // namespace raster
