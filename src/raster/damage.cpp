// Damage kept as a few rectangles, and found again by comparing an image with its kept copy.
#include "raster/damage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

namespace {

// More rectangles than this cost more to keep apart than composing a little too much.
constexpr std::size_t damageLimit = 16;
// Rows compared together: a band's rectangle spans its rows' changes.
constexpr int bandRows = 16;
// Bands whose joining composes at most this many pixels in vain are joined: each rectangle
// shown costs about as much as that many pixels.
constexpr long long bandJoinWaste = 4096;

long long areaOf(const Rect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.w) * r.h;
}

// What joining two rectangles composes in vain: the part of their union neither covers.
long long waste(const Rect& a, const Rect& b) {
    return areaOf(a | b) - areaOf(a) - areaOf(b) + areaOf(a & b);
}

#if defined(__SSE2__)
__m128i load4(const Pixel* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Four pixels at a time: a bit for each that differs.
int differing4(const Pixel* a, const Pixel* b) {
    return ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(load4(a), load4(b)))) & 0xF;
}
#else
// Read as 64-bit words, two pixels at a time: the bits where the words differ.
std::uint64_t differingBits(const Pixel* a, const Pixel* b, int words) {
    std::uint64_t any = 0;
    for (int i = 0; i < words; ++i) {
        std::uint64_t x, y;
        std::memcpy(&x, a + 2 * i, sizeof x);
        std::memcpy(&y, b + 2 * i, sizeof y);
        any |= x ^ y;
    }
    return any;
}

int differing4(const Pixel* a, const Pixel* b) {
    if (differingBits(a, b, 2) == 0)
        return 0;
    return int(a[0] != b[0]) | int(a[1] != b[1]) << 1 | int(a[2] != b[2]) << 2 |
           int(a[3] != b[3]) << 3;
}
#endif

// Most of a row is passed over a block at a time, only asking whether any pixel differs. Where
// there are vectors the plain loop becomes them; without (as in the browser), words of two
// pixels halve the work.
constexpr int blockPixels = 32;

bool blockDiffers(const Pixel* a, const Pixel* b) {
#if defined(__SSE2__)
    Pixel any = 0;
    for (int k = 0; k < blockPixels; ++k)
        any |= a[k] ^ b[k];
    return any != 0;
#else
    return differingBits(a, b, blockPixels / 2) != 0;
#endif
}

// How many pixels at the start of the rows are equal, counted in blocks; on x86-64 with the
// widest vectors the processor has, chosen when the program starts, as for a fill.
#if defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
int equalHead(const Pixel* a, const Pixel* b, int n) {
    int i = 0;
    while (i + blockPixels <= n && !blockDiffers(a + i, b + i))
        i += blockPixels;
    return i;
}

// Where the equal pixels at the end of the rows begin, counted in blocks.
#if defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
int equalTail(const Pixel* a, const Pixel* b, int n) {
    int end = n;
    while (end >= blockPixels && !blockDiffers(a + end - blockPixels, b + end - blockPixels))
        end -= blockPixels;
    return end;
}

// The first index where the rows differ, or n.
int firstDifference(const Pixel* a, const Pixel* b, int n) {
    int i = equalHead(a, b, n);
    for (; i + 4 <= n; i += 4)
        if (const int d = differing4(a + i, b + i))
            return i + std::countr_zero(static_cast<unsigned>(d));
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The last index where the rows differ, knowing that they do.
int lastDifference(const Pixel* a, const Pixel* b, int n) {
    int end = equalTail(a, b, n);
    for (; end >= 4; end -= 4)
        if (const int d = differing4(a + end - 4, b + end - 4))
            return end - 4 + 31 - std::countl_zero(static_cast<unsigned>(d));
    int i = end - 1;
    while (a[i] == b[i])
        --i;
    return i;
}

} // namespace

bool Damage::add(Rect r) {
    if (r.isEmpty())
        return false;
    for (const Rect& d : rects_)
        if (d.contains(r))
            return false;
    for (auto it = rects_.begin(); it != rects_.end();) {
        if (waste(*it, r) <= 0) {
            r |= *it;
            rects_.erase(it);
            it = rects_.begin();
        } else {
            ++it;
        }
    }
    if (rects_.size() == damageLimit) {
        const auto cheapest =
            std::min_element(rects_.begin(), rects_.end(), [&r](const Rect& a, const Rect& b) {
                return waste(a, r) < waste(b, r);
            });
        r |= *cheapest;
        rects_.erase(cheapest);
    }
    rects_.push_back(r);
    return true;
}

Rect Damage::bounds() const {
    Rect all;
    for (const Rect& r : rects_)
        all |= r;
    return all;
}

std::vector<Rect> Damage::take() {
    return std::exchange(rects_, {});
}

void addChangedBands(const Image& now, Image& kept, const Rect& area, std::vector<Rect>& out) {
    const Rect a = area & now.rect();
    const std::size_t first = out.size();
    for (int top = a.top(); top <= a.bottom(); top += bandRows) {
        Rect band;
        for (int y = top; y <= std::min(a.bottom(), top + bandRows - 1); ++y) {
            const Pixel* is = now.row(y) + a.x;
            Pixel* was = kept.row(y) + a.x;
            const int first = firstDifference(is, was, a.w);
            if (first == a.w)
                continue;
            const int last = lastDifference(is, was, a.w);
            std::copy(is + first, is + last + 1, was + first);
            band |= Rect{a.x + first, y, last - first + 1, 1};
        }
        if (band.isEmpty())
            continue;
        if (out.size() > first && waste(out.back(), band) <= bandJoinWaste)
            out.back() |= band;
        else
            out.push_back(band);
    }
}

} // namespace raster
