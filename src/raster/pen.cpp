// Pen geometry in half-pixel units, where every distance that matters is an integer.
#include "raster/pen.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace raster {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// Pixel (i, j) has its centre at (2i + 1, 2j + 1). A pen of diameter d on device point p is
// centred at 2p + 1 when d is odd (the pixel's centre) and at 2p + 2 when d is even (its
// bottom-right corner), so it covers exactly d pixels across.
double penCentre(int devicePos, int diameter) {
    return 2.0 * devicePos + (diameter % 2 != 0 ? 1 : 2);
}

struct PixelRange {
    int first, last;
};

// Floor and ceiling by way of a whole-number conversion, exact for the finite values that
// reach here (at most 2^26 across); the library's own are calls on plain x86-64, and these
// run for every row of every stroke.
double floorOf(double v) {
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1 : t;
}

double ceilOf(double v) {
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t < v ? t + 1 : t;
}

// The pixels of an axis whose centres lie in lo..hi (half-pixel units), clipped to min..max.
PixelRange pixelsWithin(double lo, double hi, int min, int max) {
    const double first = std::max(ceilOf((lo - 1) / 2), double(min));
    const double last = std::min(floorOf((hi - 1) / 2), double(max));
    if (first > last)
        return {0, -1};
    return {static_cast<int>(first), static_cast<int>(last)};
}

// The points within r of the segment a–b. With integer inputs every product below is exact,
// so a tie is decided the same way wherever it occurs.
struct Capsule {
    double ax, ay, bx, by, r;

    bool covers(double px, double py) const {
        const double vx = bx - ax, vy = by - ay;
        const double wx = px - ax, wy = py - ay;
        const double dot = wx * vx + wy * vy;
        const double len2 = vx * vx + vy * vy;
        if (dot <= 0)
            return wx * wx + wy * wy <= r * r;
        if (dot >= len2)
            return (px - bx) * (px - bx) + (py - by) * (py - by) <= r * r;
        const double cross = wx * vy - wy * vx;
        return cross * cross <= r * r * len2;
    }
};

// A convex shape covers one run of each row: it is found from both ends of the candidates.
template <class Shape> PixelRange coveredRun(const Shape& s, PixelRange cols, double py) {
    int first = cols.first, last = cols.last;
    while (first <= last && !s.covers(2.0 * first + 1, py))
        ++first;
    while (last >= first && !s.covers(2.0 * last + 1, py))
        --last;
    return {first, last};
}

// Per row only the pixels that can lie within r of the segment's line, plus a pixel of
// margin; the exact test decides the rest. Between the caps of an upright segment every row
// has the same run, so it is found once and copied down.
void paintCapsule(Canvas& cv, const Capsule& c, Pixel color) {
    const PixelRange rows = pixelsWithin(std::min(c.ay, c.by) - c.r, std::max(c.ay, c.by) + c.r,
                                         cv.clip.top(), cv.clip.bottom());
    if (rows.first > rows.last)
        return;
    const double left = std::min(c.ax, c.bx) - c.r, right = std::max(c.ax, c.bx) + c.r;
    const double vx = c.bx - c.ax, vy = c.by - c.ay;
    const double halfRun = vy != 0 ? c.r * std::hypot(vx, vy) / std::abs(vy) + 2 : right - left;
    const auto runOfRow = [&](int j) {
        const double py = 2.0 * j + 1;
        const double mid = vy != 0 ? c.ax + vx * (py - c.ay) / vy : (left + right) / 2;
        return coveredRun(c,
                          pixelsWithin(std::max(left, mid - halfRun),
                                       std::min(right, mid + halfRun), cv.clip.left(),
                                       cv.clip.right()),
                          py);
    };
    const auto paintRows = [&](int from, int to) {
        for (int j = from; j <= to; ++j)
            if (const PixelRange run = runOfRow(j); run.first <= run.last)
                cv.run(j, run.first, run.last, color);
    };
    // The rows whose centres lie strictly between the end points of an upright segment.
    PixelRange shaft{0, -1};
    if (vx == 0 && vy != 0) {
        const double top = std::min(c.ay, c.by), bottom = std::max(c.ay, c.by);
        shaft = {std::max(static_cast<int>(floorOf((top - 1) / 2)) + 1, rows.first),
                 std::min(static_cast<int>(ceilOf((bottom - 1) / 2)) - 1, rows.last)};
    }
    if (shaft.first > shaft.last) {
        paintRows(rows.first, rows.last);
        return;
    }
    paintRows(rows.first, shaft.first - 1);
    if (const PixelRange run = runOfRow(shaft.first); run.first <= run.last)
        cv.column(shaft.first, shaft.last, run.first, run.last, color);
    paintRows(shaft.last + 1, rows.last);
}

// The band within r of a circle of radius big about (cx, cy), limited to the turn of sweep
// counter-clockwise as seen on screen from the direction (sx, sy) to (ex, ey); directions
// with y upwards.
struct Ring {
    double cx, cy, big, r;
    double sx, sy, ex, ey, sweep;

    bool inSweep(double dx, double up) const {
        if (sweep >= twoPi)
            return true;
        const double fromStart = sx * up - sy * dx;
        const double toEnd = dx * ey - up * ex;
        if (sweep <= std::numbers::pi)
            return fromStart >= 0 && toEnd >= 0;
        return fromStart >= 0 || toEnd >= 0;
    }

    bool covers(double px, double py) const {
        const double dx = px - cx, dy = py - cy;
        return std::abs(std::sqrt(dx * dx + dy * dy) - big) <= r && inSweep(dx, -dy);
    }

    struct Box {
        double left, top, right, bottom;
        void add(double x, double y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    };

    // The end points and every axis point the arc passes, widened by the pen.
    Box bounds() const {
        Box box{cx + big * sx, cy - big * sy, cx + big * sx, cy - big * sy};
        box.add(cx + big * ex, cy - big * ey);
        constexpr double axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& a : axes)
            if (inSweep(a[0], a[1]))
                box.add(cx + big * a[0], cy - big * a[1]);
        return {box.left - r - 2, box.top - r - 2, box.right + r + 2, box.bottom + r + 2};
    }
};

// On either side of the centre the distance from it grows with the distance from the centre
// column, so there the band is one run of a row; so is a turn of at most half a circle, the
// meet of two half-planes. A wider turn is tested pixel by pixel.
template <class Emit> void ringRow(const Ring& g, PixelRange cols, int j, Emit& emit) {
    const double py = 2.0 * j + 1;
    if (g.sweep > std::numbers::pi && g.sweep < twoPi) {
        for (int i = cols.first; i <= cols.last; ++i)
            if (g.covers(2.0 * i + 1, py))
                emit(j, i, i);
        return;
    }
    // The last column at or left of the centre, and the first at or right of it.
    const int leftOfCentre = static_cast<int>(floorOf((g.cx - 1) / 2));
    const int rightOfCentre = static_cast<int>(ceilOf((g.cx - 1) / 2));
    for (const PixelRange half : {PixelRange{cols.first, std::min(cols.last, leftOfCentre)},
                                  PixelRange{std::max(cols.first, rightOfCentre), cols.last}})
        if (const PixelRange run = coveredRun(g, half, py); run.first <= run.last)
            emit(j, run.first, run.last);
}

// Visits only the band's pixels inside the arc's bounds and the clip: per row the one or two
// runs between the circles of radius big - r and big + r, widened by a pixel.
template <class Emit> void ringRows(const Ring& g, const Rect& clip, Emit&& emit) {
    const double outer = g.big + g.r, inner = g.big - g.r;
    const Ring::Box box = g.bounds();
    const PixelRange rows = pixelsWithin(box.top, box.bottom, clip.top(), clip.bottom());
    for (int j = rows.first; j <= rows.last; ++j) {
        const double dy = 2.0 * j + 1 - g.cy;
        if (std::abs(dy) > outer)
            continue;
        const double xo = std::sqrt(outer * outer - dy * dy);
        const double xi = inner > std::abs(dy) ? std::sqrt(inner * inner - dy * dy) : 0;
        for (const double side : {-1.0, 1.0}) {
            const double a = g.cx + side * xi, b = g.cx + side * xo;
            const PixelRange cols =
                pixelsWithin(std::max(std::min(a, b) - 2, box.left),
                             std::min(std::max(a, b) + 2, box.right), clip.left(), clip.right());
            ringRow(g, cols, j, emit);
        }
    }
}

Ring ringAbout(Point centre, double radius, int d, double start, double sweep) {
    const double end = start + sweep;
    return {penCentre(centre.x, d), penCentre(centre.y, d), radius * 2,
            static_cast<double>(d), std::cos(start),        std::sin(start),
            std::cos(end),          std::sin(end),          sweep};
}

} // namespace

// The end points are put in one order first, so a line and its reverse are the same stroke.
void stroke(Canvas& cv, Point a, Point b, int d, Pixel color) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    const Capsule capsule{penCentre(a.x, d), penCentre(a.y, d), penCentre(b.x, d),
                          penCentre(b.y, d), static_cast<double>(d)};
    paintCapsule(cv, capsule, color);
}

// A run found about the centre pixel holds the same pixels about any other, and a convex
// band's run clipped is the run found among the clipped candidates.
void arc(Canvas& cv, Point centre, double radius, int d, double start, double sweep, Pixel color,
         RingCache& rings) {
    const Ring ring = ringAbout(centre, radius, d, start, sweep);
    if (const std::vector<RingCache::Run>* band = rings.band(radius, d, start, sweep))
        paintRuns(cv, *band, centre, color);
    else
        ringRows(ring, cv.clip, [&](int j, int i0, int i1) { cv.run(j, i0, i1, color); });
    // Round caps at both ends, as the straight lines have.
    for (const auto& [ux, uy] : {std::pair{ring.sx, ring.sy}, std::pair{ring.ex, ring.ey}}) {
        const double x = ring.cx + ring.big * ux, y = ring.cy - ring.big * uy;
        paintCapsule(cv, {x, y, x, y, ring.r}, color);
    }
}

// A few arcs recur, drawn again at every step; a new one beyond them starts the list afresh.
const std::vector<RingCache::Run>* RingCache::band(double radius, int d, double start,
                                                   double sweep) {
    // The band's reach from its centre pixel, the pen's and the bounds' margins included.
    constexpr double largestKept = 2048;
    if (!(radius + d <= largestKept))
        return nullptr;
    for (const Entry& e : entries_)
        if (e.radius == radius && e.diameter == d && e.start == start && e.sweep == sweep)
            return &e.runs;
    constexpr std::size_t kept = 8;
    if (entries_.size() == kept)
        entries_.clear();
    Entry& e = entries_.emplace_back(Entry{radius, d, start, sweep, {}});
    const int reach = static_cast<int>(radius) + d + 4;
    ringRows(ringAbout({0, 0}, radius, d, start, sweep),
             Rect::fromCorners(-reach, -reach, reach, reach), [&](int j, int i0, int i1) {
                 e.runs.push_back({j, i0, i1});
             });
    return &e.runs;
}

void paintRuns(Canvas& cv, const std::vector<GlyphRun>& runs, Point at, Pixel color) {
    const std::int64_t left = cv.clip.left(), right = cv.clip.right();
    for (const GlyphRun& r : runs) {
        const std::int64_t y = std::int64_t{at.y} + r.dy;
        const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{at.x} + r.dx0, left);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{at.x} + r.dx1, right);
        if (y >= cv.clip.top() && y <= cv.clip.bottom() && x0 <= x1)
            cv.run(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), color);
    }
}

} // namespace raster
