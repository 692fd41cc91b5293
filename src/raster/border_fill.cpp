// What the fill has painted is kept as runs per row, so a pixel that had the fill colour
// before is still passed through, and each pixel is written once, in its final colour.
#include "raster/border_fill.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

Rect BorderFill::fill(Image& img, Point seed, Rgb border, Rgb color, std::vector<Run>* record) {
    img_ = &img;
    w_ = img.width;
    h_ = img.height;
    border_ = pixelOf(border) & rgbMask;
    color_ = pixelOf(color);
    left_ = top_ = std::numeric_limits<int>::max();
    right_ = bottom_ = std::numeric_limits<int>::min();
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
    for (int y = top_; y <= bottom_; ++y) {
        std::vector<Span>& spans = painted_[static_cast<std::size_t>(y)];
        if (record)
            for (const Span& s : spans)
                record->push_back({y, s.x1, s.x2, color_});
        spans.clear();
    }
    return left_ > right_ ? Rect{} : Rect::fromCorners(left_, top_, right_, bottom_);
}

bool BorderFill::notBorder(const Pixel* line, int x) const {
    return x >= 0 && x < w_ && (line[x] & rgbMask) != border_;
}

// The run of the row painted by this fill that holds x, if any. A pixel it painted has its
// colour, so only such a pixel is looked up.
const BorderFill::Span* BorderFill::paintedAt(const Pixel* line, const std::vector<Span>& spans,
                                              int x) const {
    if (line[x] != color_)
        return nullptr;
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
    return notBorder(line, x) && !paintedAt(line, spans, x);
}

// Paints from x on, below limit, up to the first pixel of the border colour; gives where it
// stopped. The pixels are read and written in one pass.
int BorderFill::paintToBorder(Pixel* line, int x, int limit) const {
#if defined(__SSE2__)
    const __m128i b = _mm_set1_epi32(static_cast<int>(border_));
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(rgbMask));
    const __m128i c = _mm_set1_epi32(static_cast<int>(color_));
    for (; x + 4 <= limit; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(line + x);
        const __m128i v = _mm_loadu_si128(at);
        const int stop =
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, rgb), b)));
        if (stop != 0) {
            limit = x + std::countr_zero(static_cast<unsigned>(stop));
            break;
        }
        _mm_storeu_si128(at, c);
    }
#endif
    for (; x < limit && (line[x] & rgbMask) != border_; ++x)
        line[x] = color_;
    return x;
}

// Paints row y from x1 up to the border or limit and keeps the run; gives its end.
int BorderFill::paint(std::vector<Span>& spans, int y, int x1, int limit) {
    const int end = paintToBorder(img_->row(y), x1, limit);
    if (end > x1) {
        spans.push_back({x1, end - 1});
        left_ = std::min(left_, x1);
        right_ = std::max(right_, end - 1);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }
    return end;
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
            paint(spans, p.y, x, x1);
            pending_.push_back({x, x1 - 1, p.y - p.dy, -p.dy});
        }
    }
    while (x1 <= p.x2) {
        if (x1 >= 0 && x1 < w_ && !paintedAt(line, spans, x1))
            x1 = paint(spans, p.y, x1, nextPainted(spans, x1));
        if (x1 > x)
            pending_.push_back({x, x1 - 1, p.y + p.dy, p.dy});
        if (x1 - 1 > p.x2)
            pending_.push_back({p.x2 + 1, x1 - 1, p.y - p.dy, -p.dy});
        ++x1;
        while (x1 < p.x2 && !fillable(line, spans, x1)) {
            const Span* s = paintedAt(line, spans, x1);
            x1 = s ? std::min(s->x2 + 1, p.x2) : x1 + 1;
        }
        x = x1;
    }
}

} // namespace raster
