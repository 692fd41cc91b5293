// Blocks found row by row from the stretches the runs leave, without painting their pixels.
#include "raster/blocks.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace raster {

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

std::vector<Block> BlockFinder::blocksOf(const std::vector<Run>& runs, const Rect& bounds) {
    out_.clear();
    if (std::any_of(runs.begin(), runs.end(),
                    [](const Run& r) { return (r.color & opaque) != opaque; })) {
        for (const Run& each : runs)
            out_.push_back({each.y, each.y, each.x0, each.x1, each.color});
        return out_;
    }
    sortRows(runs, bounds);
    above_.clear();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const auto i = static_cast<std::size_t>(y - bounds.y);
        const auto first = byRow_.begin() + starts_[i], last = byRow_.begin() + starts_[i + 1];
        row_.assign(first, last);
        if (!joinOverlaps()) {
            row_.clear();
            std::for_each(first, last, [this](const Stretch& run) { paint(run); });
        }
        joinRow(y);
    }
    return out_;
}

// A counting sort by row, which keeps each row's runs in their order.
void BlockFinder::sortRows(const std::vector<Run>& runs, const Rect& bounds) {
    byRow_.resize(runs.size());
    starts_.assign(static_cast<std::size_t>(bounds.h) + 1, 0);
    for (const Run& r : runs)
        ++starts_[static_cast<std::size_t>(r.y - bounds.y) + 1];
    for (std::size_t i = 1; i < starts_.size(); ++i)
        starts_[i] += starts_[i - 1];
    next_.assign(starts_.begin(), starts_.end() - 1);
    for (const Run& r : runs)
        byRow_[next_[static_cast<std::size_t>(r.y - bounds.y)]++] = {r.x0, r.x1, r.color};
}

// Where no two runs of the row overlap unless they have one colour, the order they were painted
// in does not matter: sorted by place, each run joins the one before that it overlaps or
// touches in its colour. Gives false where runs of two colours overlap.
bool BlockFinder::joinOverlaps() {
    Stretch* r = row_.data();
    const std::size_t count = row_.size();
    // A row holds a few runs.
    for (std::size_t i = 1; i < count; ++i) {
        const Stretch s = r[i];
        std::size_t j = i;
        for (; j > 0 && r[j - 1].x0 > s.x0; --j)
            r[j] = r[j - 1];
        r[j] = s;
    }
    std::size_t n = count == 0 ? 0 : 1;
    for (std::size_t i = 1; i < count; ++i) {
        Stretch& before = r[n - 1];
        if (r[i].x0 <= before.x1 + 1 && r[i].color == before.color)
            before.x1 = std::max(before.x1, r[i].x1);
        else if (r[i].x0 <= before.x1)
            return false;
        else
            r[n++] = r[i];
    }
    row_.resize(n);
    return true;
}

// Paints a run over the row's stretches, in the order the runs were painted.
void BlockFinder::paint(const Stretch& run) {
    int x0 = run.x0, x1 = run.x1;
    const Pixel c = run.color;
    auto first = row_.begin();
    while (first != row_.end() && first->x1 < x0 - 1)
        ++first;
    if (first != row_.end() && first->x1 == x0 - 1 && first->color != c)
        ++first;
    auto last = first;
    while (last != row_.end() && (last->x0 <= x1 || (last->x0 == x1 + 1 && last->color == c)))
        ++last;
    // first..last: what the run covers, and what touches it in its colour.
    Stretch now[3];
    std::size_t n = 0;
    const Stretch* tail = nullptr; // what stays of the last one beyond the run
    if (first != last) {
        const Stretch &a = *first, &b = *std::prev(last);
        if (a.x0 < x0 && a.color == c)
            x0 = a.x0;
        else if (a.x0 < x0)
            now[n++] = {a.x0, x0 - 1, a.color};
        if (b.x1 > x1 && b.color == c)
            x1 = b.x1;
        else if (b.x1 > x1)
            tail = &b;
    }
    now[n++] = {x0, x1, c};
    if (tail)
        now[n++] = {x1 + 1, tail->x1, tail->color};
    const auto covered = static_cast<std::size_t>(last - first);
    const std::size_t kept = std::min(covered, n);
    std::copy(now, now + kept, first);
    if (covered > n)
        row_.erase(first + static_cast<std::ptrdiff_t>(n), last);
    else
        row_.insert(last, now + kept, now + n);
}

// Each stretch of the row goes on the block above that has its place and colour, or starts one.
void BlockFinder::joinRow(int y) {
    here_.clear();
    const Open* above = above_.data();
    const std::size_t count = above_.size();
    std::size_t k = 0;
    for (const Stretch& s : row_) {
        while (k < count && above[k].s.x0 < s.x0)
            ++k;
        if (k < count && above[k].s == s) {
            out_[above[k].block].y1 = y;
            here_.push_back(above[k]);
        } else {
            here_.push_back({s, out_.size()});
            out_.push_back({y, y, s.x0, s.x1, s.color});
        }
    }
    std::swap(above_, here_);
}

} // namespace raster
