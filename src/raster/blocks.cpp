// Blocks found in one pass over the rows of what the runs leave.
#include "raster/blocks.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace raster {

std::vector<Block> blocksOf(const std::vector<Run>& runs, const Rect& bounds) {
    std::vector<Block> out;
    std::vector<Pixel> left(static_cast<std::size_t>(bounds.w) * bounds.h, 0);
    const auto row = [&](int y) {
        return left.data() + static_cast<std::ptrdiff_t>(y - bounds.y) * bounds.w - bounds.x;
    };
    for (const Run& r : runs) {
        if ((r.color & opaque) != opaque) {
            for (const Run& each : runs)
                out.push_back({each.y, each.y, each.x0, each.x1, each.color});
            return out;
        }
        std::fill(row(r.y) + r.x0, row(r.y) + r.x1 + 1, r.color);
    }
    // The blocks that reached the row above, in the order of their pixels, as each row's are.
    std::vector<std::size_t> above, here;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const Pixel* line = row(y);
        here.clear();
        std::size_t k = 0;
        for (int x = bounds.left(); x <= bounds.right();) {
            const Pixel c = line[x];
            int end = x;
            while (end < bounds.right() && line[end + 1] == c)
                ++end;
            if (c != 0) {
                while (k < above.size() && out[above[k]].x0 < x)
                    ++k;
                if (k < above.size() && out[above[k]].x0 == x && out[above[k]].x1 == end &&
                    out[above[k]].color == c) {
                    out[above[k]].y1 = y;
                    here.push_back(above[k]);
                } else {
                    here.push_back(out.size());
                    out.push_back({y, y, x, end, c});
                }
            }
            x = end + 1;
        }
        std::swap(above, here);
    }
    return out;
}

} // namespace raster
