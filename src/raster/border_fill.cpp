// What the fill has painted is kept as runs per row, so a pixel that had the fill colour
// before is still passed through, and each pixel is written once, in its final colour.
#include "raster/border_fill.h"

#include "raster/canvas.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

Rect BorderFill::fill(Image& img, Point seed, Rgb border, Rgb color) {
    img_ = &img;
    w_ = img.width;
    h_ = img.height;
    border_ = border & rgbMask;
    color_ = opaque | (color & rgbMask);
    changed_ = Rect{};
    pending_.clear();
    if (painted_.size() < static_cast<std::size_t>(h_))
        painted_.resize(static_cast<std::size_t>(h_));
    if (seed.y < 0 || seed.y >= h_ || !notBorder(img.row(seed.y), seed.x))
        return {};
    pending_.push_back({seed.x, seed.x, seed.y, 1});
    pending_.push_back({seed.x, seed.x, seed.y - 1, -1});
    while (!pending_.empty()) {
        const Pending p = pending_.back();
        pending_.pop_back();
        if (p.y >= 0 && p.y < h_)
            scan(p);
    }
    for (int y = changed_.top(); y <= changed_.bottom(); ++y)
        painted_[static_cast<std::size_t>(y)].clear();
    return changed_;
}

bool BorderFill::notBorder(const Pixel* line, int x) const {
    return x >= 0 && x < w_ && (line[x] & rgbMask) != border_;
}

// The run of the row painted by this fill that holds x, if any.
const BorderFill::Span* BorderFill::paintedAt(const std::vector<Span>& spans, int x) {
    for (const Span& s : spans)
        if (x >= s.x1 && x <= s.x2)
            return &s;
    return nullptr;
}

// The first painted run of the row that starts after x, or the image's width.
int BorderFill::nextPainted(const std::vector<Span>& spans, int x) const {
    int next = w_;
    for (const Span& s : spans)
        if (s.x1 > x)
            next = std::min(next, s.x1);
    return next;
}

bool BorderFill::fillable(const Pixel* line, const std::vector<Span>& spans, int x) const {
    return notBorder(line, x) && !paintedAt(spans, x);
}

// The first x from x on, below limit, of the border colour (else limit).
int BorderFill::endOfNonBorder(const Pixel* line, int x, int limit) const {
#if defined(__SSE2__)
    const __m128i b = _mm_set1_epi32(static_cast<int>(border_));
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(rgbMask));
    for (; x + 4 <= limit; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const int stop =
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, rgb), b)));
        if (stop != 0)
            return x + std::countr_zero(static_cast<unsigned>(stop));
    }
#endif
    while (x < limit && (line[x] & rgbMask) != border_)
        ++x;
    return x;
}

void BorderFill::paint(std::vector<Span>& spans, int y, int x1, int x2) {
    Pixel* line = img_->row(y);
    std::fill(line + x1, line + x2 + 1, color_);
    spans.push_back({x1, x2});
    changed_ |= Rect{x1, y, x2 - x1 + 1, 1};
}

// One step of the combined scan-and-fill: extends and paints the runs of row p.y that meet
// p.x1..p.x2, and queues the rows above and below them.
void BorderFill::scan(Pending p) {
    Pixel* line = img_->row(p.y);
    std::vector<Span>& spans = painted_[static_cast<std::size_t>(p.y)];
    int x1 = p.x1;
    int x = x1;
    if (fillable(line, spans, x)) {
        while (fillable(line, spans, x - 1))
            --x;
        if (x < x1) {
            paint(spans, p.y, x, x1 - 1);
            pending_.push_back({x, x1 - 1, p.y - p.dy, -p.dy});
        }
    }
    while (x1 <= p.x2) {
        if (x1 >= 0 && x1 < w_ && !paintedAt(spans, x1)) {
            const int end = endOfNonBorder(line, x1, nextPainted(spans, x1));
            if (end > x1) {
                paint(spans, p.y, x1, end - 1);
                x1 = end;
            }
        }
        if (x1 > x)
            pending_.push_back({x, x1 - 1, p.y + p.dy, p.dy});
        if (x1 - 1 > p.x2)
            pending_.push_back({p.x2 + 1, x1 - 1, p.y - p.dy, -p.dy});
        ++x1;
        while (x1 < p.x2 && !fillable(line, spans, x1)) {
            const Span* s = paintedAt(spans, x1);
            x1 = s ? std::min(s->x2 + 1, p.x2) : x1 + 1;
        }
        x = x1;
    }
}

} // namespace raster
