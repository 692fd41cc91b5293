// Drawing into a kept image: a round pen on the device grid, mono text and a span border fill.
#include "raster/surface.h"

#include "model/numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// Where the painting functions write: the image's rows inside a clip, with the rectangle they
// changed, and the runs they painted while a stamp is being recorded.
class Canvas {
  public:
    // With a surface to hold columns back for, upright strokes wait in its list.
    Canvas(Image& img, std::vector<Surface::Run>* record, const Surface* holdFor = nullptr)
        : Canvas(img, img.rect(), record, holdFor) {}
    Canvas(Image& img, Rect clip, std::vector<Surface::Run>* record,
           const Surface* holdFor = nullptr)
        : img_(img), clip(clip & img.rect()), record_(record),
          holdFor_(record ? nullptr : holdFor) {}

    Pixel* row(int y) const { return img_.row(y); }

    // Pixels x0..x1 of row y, all inside the clip.
    void run(int y, int x0, int x1, Pixel color) {
        writeCrossedColumns(Rect{x0, y, x1 - x0 + 1, 1});
        std::fill(row(y) + x0, row(y) + x1 + 1, color);
        include(y, x0, x1);
        if (record_)
            record_->push_back({y, x0, x1, color});
    }
    // The same pixels x0..x1 in rows y0..y1.
    void column(int y0, int y1, int x0, int x1, Pixel color) {
        include(y0, x0, x1);
        include(y1, x0, x1);
        if (holdFor_) {
            holdFor_->columns_.push_back({y0, y1, x0, x1, color});
            holdFor_->columnsBounds_ |= Rect::fromCorners(x0, y0, x1, y1);
            return;
        }
        writeCrossedColumns(Rect::fromCorners(x0, y0, x1, y1));
        for (int y = y0; y <= y1; ++y)
            std::fill(row(y) + x0, row(y) + x1 + 1, color);
        if (record_)
            for (int y = y0; y <= y1; ++y)
                record_->push_back({y, x0, x1, color});
    }
    void include(int y, int x0, int x1) {
        minX_ = std::min(minX_, x0);
        maxX_ = std::max(maxX_, x1);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    // The device pixels painted so far.
    Rect changed() const {
        return minX_ > maxX_ ? Rect{} : Rect::fromCorners(minX_, minY_, maxX_, maxY_);
    }

  private:
    void writeCrossedColumns(const Rect& r) {
        if (holdFor_ && !holdFor_->columns_.empty() && holdFor_->columnsBounds_.intersects(r))
            holdFor_->writeColumns();
    }

    Image& img_;

  public:
    const Rect clip;

  private:
    std::vector<Surface::Run>* record_;
    const Surface* holdFor_;
    int minX_ = std::numeric_limits<int>::max(), maxX_ = std::numeric_limits<int>::min();
    int minY_ = std::numeric_limits<int>::max(), maxY_ = std::numeric_limits<int>::min();
};

namespace {

constexpr std::int64_t deviceLimit = std::int64_t{1} << 24;
constexpr int maxPen = 4096;
constexpr Pixel opaque = 0xFF000000;
constexpr Pixel rgbMask = 0x00FFFFFF;
constexpr double twoPi = 2 * std::numbers::pi;

// Pen geometry works in half-pixel units, where pixel (i, j) has its centre at
// (2i + 1, 2j + 1) and every distance that matters is an integer. A pen of diameter d on
// device point p is centred at 2p + 1 when d is odd (the pixel's centre) and at 2p + 2 when
// d is even (its bottom-right corner), so it covers exactly d pixels across.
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

// The points within r of the segment a–b, in half-pixel units. With integer inputs every
// product below is exact, so a tie is decided the same way wherever it occurs.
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

// The capsule is convex, so the pixels of one row that it covers form a single run: it is
// found from both ends of the candidates and filled whole.
PixelRange coveredRun(const Capsule& c, PixelRange cols, double py) {
    int first = cols.first, last = cols.last;
    while (first <= last && !c.covers(2.0 * first + 1, py))
        ++first;
    while (last >= first && !c.covers(2.0 * last + 1, py))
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
// counter-clockwise as seen on screen from the direction (sx, sy) to (ex, ey); half-pixel
// units, directions with y upwards.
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

// Visits only the band's pixels inside the arc's bounds: per row the one or two runs
// between the circles of radius big - r and big + r, widened by a pixel.
// On either side of the centre the distance from it grows with the distance from the centre
// column, so there the band is one run of a row; so is a turn of at most half a circle, the
// meet of two half-planes. Each half of the candidates is then searched from both ends; a
// wider turn is tested pixel by pixel.
void paintRingRow(Canvas& cv, const Ring& g, PixelRange cols, int j, Pixel color) {
    const double py = 2.0 * j + 1;
    if (g.sweep > std::numbers::pi && g.sweep < twoPi) {
        for (int i = cols.first; i <= cols.last; ++i)
            if (g.covers(2.0 * i + 1, py))
                cv.run(j, i, i, color);
        return;
    }
    // The last column at or left of the centre, and the first at or right of it.
    const int leftOfCentre = static_cast<int>(floorOf((g.cx - 1) / 2));
    const int rightOfCentre = static_cast<int>(ceilOf((g.cx - 1) / 2));
    for (const PixelRange half : {PixelRange{cols.first, std::min(cols.last, leftOfCentre)},
                                  PixelRange{std::max(cols.first, rightOfCentre), cols.last}}) {
        int first = half.first, last = half.last;
        while (first <= last && !g.covers(2.0 * first + 1, py))
            ++first;
        while (last >= first && !g.covers(2.0 * last + 1, py))
            --last;
        if (first <= last)
            cv.run(j, first, last, color);
    }
}

void paintRing(Canvas& cv, const Ring& g, Pixel color) {
    const double outer = g.big + g.r, inner = g.big - g.r;
    const Ring::Box box = g.bounds();
    const PixelRange rows = pixelsWithin(box.top, box.bottom, cv.clip.top(), cv.clip.bottom());
    for (int j = rows.first; j <= rows.last; ++j) {
        const double dy = 2.0 * j + 1 - g.cy;
        if (std::abs(dy) > outer)
            continue;
        const double xo = std::sqrt(outer * outer - dy * dy);
        const double xi = inner > std::abs(dy) ? std::sqrt(inner * inner - dy * dy) : 0;
        for (const double side : {-1.0, 1.0}) {
            const double a = g.cx + side * xi, b = g.cx + side * xo;
            const PixelRange cols = pixelsWithin(std::max(std::min(a, b) - 2, box.left),
                                                 std::min(std::max(a, b) + 2, box.right),
                                                 cv.clip.left(), cv.clip.right());
            paintRingRow(cv, g, cols, j, color);
        }
    }
}

// FLOODFILLBORDER as a span fill. What the fill has painted is kept as runs per row, so a pixel
// that had the fill colour before is still passed through, and each pixel is written once, in
// its final colour.
class BorderFill {
  public:
    BorderFill(Image& img, Rgb border, Rgb fill)
        : img_(img), w_(img.width), h_(img.height), border_(border & rgbMask),
          color_(opaque | (fill & rgbMask)) {
        pending_.clear();
        if (painted_.size() < static_cast<std::size_t>(h_))
            painted_.resize(static_cast<std::size_t>(h_));
    }

    bool run(int x, int y) {
        if (y < 0 || y >= h_ || !notBorder(row(y), x))
            return false;
        pending_.push_back({x, x, y, 1});
        pending_.push_back({x, x, y - 1, -1});
        while (!pending_.empty()) {
            const Pending p = pending_.back();
            pending_.pop_back();
            if (p.y >= 0 && p.y < h_)
                scan(p);
        }
        for (int y = changed_.top(); y <= changed_.bottom(); ++y)
            painted_[static_cast<std::size_t>(y)].clear();
        return true;
    }

    Rect changed() const { return changed_; }

  private:
    struct Pending {
        int x1, x2, y, dy;
    };
    struct Span {
        int x1, x2;
    };

    Pixel* row(int y) const { return img_.row(y); }

    bool notBorder(const Pixel* line, int x) const {
        return x >= 0 && x < w_ && (line[x] & rgbMask) != border_;
    }

    // The run of the row painted by this fill that holds x, if any.
    static const Span* paintedAt(const std::vector<Span>& spans, int x) {
        for (const Span& s : spans)
            if (x >= s.x1 && x <= s.x2)
                return &s;
        return nullptr;
    }

    // The first painted run of the row that starts after x, or the image's width.
    int nextPainted(const std::vector<Span>& spans, int x) const {
        int next = w_;
        for (const Span& s : spans)
            if (s.x1 > x)
                next = std::min(next, s.x1);
        return next;
    }

    bool fillable(const Pixel* line, const std::vector<Span>& spans, int x) const {
        return notBorder(line, x) && !paintedAt(spans, x);
    }

    // The first x from x on, below limit, of the border colour (else limit).
    int endOfNonBorder(const Pixel* line, int x, int limit) const {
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

    void paint(std::vector<Span>& spans, int y, int x1, int x2) {
        Pixel* line = row(y);
        std::fill(line + x1, line + x2 + 1, color_);
        spans.push_back({x1, x2});
        changed_ |= Rect{x1, y, x2 - x1 + 1, 1};
    }

    // One step of the combined scan-and-fill: extends and paints the runs of row p.y that
    // meet p.x1..p.x2, and queues the rows above and below them.
    void scan(Pending p) {
        Pixel* line = row(p.y);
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
            if (x1 > x) {
                pending_.push_back({x, x1 - 1, p.y + p.dy, p.dy});
            }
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

    // Kept from one fill to the next, so that a fill allocates nothing once warm.
    static std::vector<Pending>& pendingStore() {
        thread_local std::vector<Pending> v;
        return v;
    }
    static std::vector<std::vector<Span>>& paintedStore() {
        thread_local std::vector<std::vector<Span>> v;
        return v;
    }

    Image& img_;
    int w_, h_;
    Pixel border_, color_;
    std::vector<Pending>& pending_ = pendingStore();
    std::vector<std::vector<Span>>& painted_ = paintedStore();
    Rect changed_;
};

// A Cls fills the whole image, which is the step's yardstick: on x86-64 the widest stores the
// processor has, chosen when the program starts.
#if defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void fillPixels(Pixel* from, Pixel* to, Pixel color) {
    std::fill(from, to, color);
}

double saneRatio(double dpr) {
    return std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
}

int deviceLength(int logical, double dpr) {
    return static_cast<int>(std::ceil(logical * dpr - 1e-9));
}

Point deviceRound(double x, double y, double dpr) {
    return {static_cast<int>(model::roundClamped(x * dpr, -deviceLimit, deviceLimit)),
            static_cast<int>(model::roundClamped(y * dpr, -deviceLimit, deviceLimit))};
}

} // namespace

Surface::Surface(int width, int height, Rgb backColor, const GlyphSource& glyphs,
                 double devicePixelRatio)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), dpr_(saneRatio(devicePixelRatio)),
      glyphs_(glyphs), back_(backColor & rgbMask) {
    setDevicePixelRatio(dpr_);
}

void Surface::setDevicePixelRatio(double dpr) {
    dpr_ = saneRatio(dpr);
    image_ = Image(deviceLength(width_, dpr_), deviceLength(height_, dpr_), dpr_);
    stamps_.clear();
    recording_ = nullptr;
    columns_.clear();
    columnsBounds_ = Rect{};
    changedSinceCls_ = image_.rect();
    cls();
}

void Surface::rescale(double dpr) {
    dpr = saneRatio(dpr);
    if (dpr == dpr_)
        return;
    writeColumns();
    const Image old = image_;
    auto texts = std::move(texts_);
    auto drawn = std::move(drawnSinceCls_);
    const bool complete = historyComplete_;
    const Settings now = settings();
    setDevicePixelRatio(dpr);
    texts_ = std::move(texts);
    if (complete) {
        ++keepingOff_;
        for (const Drawn& d : drawn)
            drawAgain(d);
        --keepingOff_;
        drawnSinceCls_ = std::move(drawn);
    } else {
        rescalePixels(old);
        historyComplete_ = false;
    }
    apply(now);
    changedSinceCls_ = image_.rect();
    changedSinceShown_ = image_.rect();
    notify();
}

// Each new device pixel takes the colour of the old one under its centre.
void Surface::rescalePixels(const Image& old) {
    if (old.isNull() || image_.isNull())
        return;
    for (int y = 0; y < image_.height; ++y) {
        const int sy = std::min(old.height - 1, int((y + 0.5) * old.height / image_.height));
        Pixel* line = image_.row(y);
        for (int x = 0; x < image_.width; ++x)
            line[x] =
                old.at(std::min(old.width - 1, int((x + 0.5) * old.width / image_.width)), sy);
    }
}

// A long lesson without a Cls keeps at most this many calls; beyond them a new ratio scales
// the pixels instead.
constexpr std::size_t drawnLimit = 100000;

void Surface::keep(Drawn d) {
    if (keepingOff_ > 0 || !historyComplete_)
        return;
    if (drawnSinceCls_.size() >= drawnLimit) {
        historyComplete_ = false;
        drawnSinceCls_.clear();
        return;
    }
    drawnSinceCls_.push_back(std::move(d));
}

void Surface::drawAgain(const Drawn& d) {
    apply(d.settings);
    switch (d.kind) {
    case Drawn::Kind::Line:
        line(d.a, d.b, d.c, d.d, d.ownColor ? std::optional<Rgb>(d.color) : std::nullopt);
        break;
    case Drawn::Kind::Arc:
        circleArc(d.a, d.b, d.c, static_cast<float>(d.d), static_cast<float>(d.e));
        break;
    case Drawn::Kind::Print:
        print(d.text);
        break;
    case Drawn::Kind::Fill:
        floodFillBorder(d.a, d.b, d.color);
        break;
    case Drawn::Kind::Stamp:
        stamp(d.text, d.draw);
        break;
    }
}

void Surface::setFont(const std::string& family, bool bold, double points) {
    fontFamily_ = family;
    fontBold_ = bold;
    fontSize_ = points;
}

// Only what was drawn since the last Cls can differ from the back colour, so only that is
// cleared; the image ends the same as if all of it had been.
void Surface::cls() {
    // Held-back columns lie inside what is cleared.
    columns_.clear();
    columnsBounds_ = Rect{};
    const Rect area = changedSinceCls_ & image_.rect();
    if (area == image_.rect())
        fillPixels(image_.pixels.data(), image_.pixels.data() + image_.pixels.size(),
                   opaque | back_);
    else
        for (int y = area.top(); y <= area.bottom(); ++y)
            fillPixels(image_.row(y) + area.left(), image_.row(y) + area.right() + 1,
                       opaque | back_);
    for (auto& [name, st] : stamps_)
        st.overdrawn = image_.rect();
    if (recording_)
        recording_->valid = false;
    changedSinceShown_ |= area;
    changedSinceCls_ = Rect{};
    drawnSinceCls_.clear();
    historyComplete_ = true;
    if (!texts_.empty()) {
        texts_.clear();
        ++textVersion_;
    }
    curX_ = 0;
    curY_ = 0;
    notify();
}

Rect Surface::takeChangedArea() {
    const Rect d = changedSinceShown_;
    changedSinceShown_ = Rect{};
    if (d.isEmpty())
        return {};
    return Rect::fromCorners(int(std::floor(d.left() / dpr_)), int(std::floor(d.top() / dpr_)),
                             int(std::ceil((d.right() + 1) / dpr_)) - 1,
                             int(std::ceil((d.bottom() + 1) / dpr_)) - 1);
}

// The one way drawing reaches the image: what is painted is recorded for the stamp being made,
// held-back columns are written first where it crosses them, and the change is reported.
template <class Painting> void Surface::paint(Painting&& painting) {
    Canvas cv(image_, recording_ ? &recording_->runs : nullptr, this);
    painting(cv);
    noteChange(cv.changed());
    notify();
}

void Surface::noteChange(const Rect& r) {
    if (r.isEmpty())
        return;
    changedSinceCls_ |= r;
    changedSinceShown_ |= r;
    for (auto& [name, st] : stamps_)
        if (&st != recording_)
            st.overdrawn |= r;
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<Rgb> color) {
    keep({Drawn::Kind::Line,
          settings(),
          x1,
          y1,
          x2,
          y2,
          0,
          color.value_or(0),
          color.has_value(),
          {},
          {}});
    const int d = penDiameter();
    const Point a = toDevice(x1, y1), b = toDevice(x2, y2);
    const Pixel c = opaque | (color.value_or(fore_) & rgbMask);
    curX_ = x2;
    curY_ = y2;
    paint([&](Canvas& cv) { stroke(cv, a, b, d, c); });
}

void Surface::lineBy(double x1, double y1, double dx, double dy, std::optional<Rgb> color) {
    line(x1, y1, x1 + dx, y1 + dy, color);
}

void Surface::lineTo(double x2, double y2, std::optional<Rgb> color) {
    line(curX_, curY_, x2, y2, color);
}

int Surface::penDiameter() const {
    return penDiameterAt(drawWidth_, dpr_);
}

int Surface::penDiameterAt(double width, double dpr) {
    return static_cast<int>(model::roundClamped(width * dpr, 1, maxPen));
}

// The end points are put in one order first, so a line and its reverse are the same stroke.
void Surface::stroke(Canvas& cv, Point a, Point b, int d, Pixel color) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    const Capsule capsule{penCentre(a.x, d), penCentre(a.y, d), penCentre(b.x, d),
                          penCentre(b.y, d), static_cast<double>(d)};
    paintCapsule(cv, capsule, color);
}

Rect Surface::strokeOnto(Image& img, const Rect& clip, Point a, Point b, int diameter, Rgb color) {
    Canvas cv(img, clip, nullptr);
    stroke(cv, a, b, std::clamp(diameter, 1, maxPen), opaque | (color & rgbMask));
    return cv.changed();
}

void Surface::circleArc(double cx, double cy, double r, float start, float end) {
    if (!std::isfinite(r) || !std::isfinite(start) || !std::isfinite(end))
        return;
    keep({Drawn::Kind::Arc, settings(), cx, cy, r, start, end, 0, false, {}, {}});
    const int d = penDiameter();
    const Point centre = toDevice(cx, cy);
    const double a = start;
    double sweep = std::fmod(static_cast<double>(end) - a, twoPi);
    if (sweep < 0)
        sweep += twoPi;
    if (sweep == 0)
        sweep = twoPi;
    const double b = a + sweep;
    const Ring ring{penCentre(centre.x, d),
                    penCentre(centre.y, d),
                    std::min(std::abs(r) * dpr_ * 2, 2.0 * deviceLimit),
                    static_cast<double>(d),
                    std::cos(a),
                    std::sin(a),
                    std::cos(b),
                    std::sin(b),
                    sweep};
    const Pixel color = opaque | (fore_ & rgbMask);
    paint([&](Canvas& cv) {
        paintRing(cv, ring, color);
        // Round caps at both ends, as the straight lines have.
        for (const auto& [ux, uy] : {std::pair{ring.sx, ring.sy}, std::pair{ring.ex, ring.ey}}) {
            const double x = ring.cx + ring.big * ux, y = ring.cy - ring.big * uy;
            paintCapsule(cv, {x, y, x, y, ring.r}, color);
        }
    });
}

FontKey Surface::printFontKey(double scale) const {
    const double pixels = model::roundHalfEven(pointsToPixels(fontSize_) * scale);
    return {fontFamily_, fontBold_, static_cast<int>(std::clamp(pixels, 1.0, 4096.0))};
}

int Surface::lineHeight() const {
    const FontKey key = printFontKey(1.0);
    const auto found = lineHeights_.find(key);
    if (found != lineHeights_.end())
        return found->second;
    const int h = glyphs_.metrics(key, "").height;
    lineHeights_.emplace(key, h);
    return h;
}

// Text is rasterised once per font and text; printing it again only paints its pixels.
const std::vector<GlyphRun>& Surface::glyphRuns(const FontKey& key, std::string_view utf8) const {
    constexpr std::size_t cacheLimit = 1024;
    auto k = std::make_pair(key, std::string(utf8));
    const auto found = glyphCache_.find(k);
    if (found != glyphCache_.end())
        return found->second;
    if (glyphCache_.size() >= cacheLimit)
        glyphCache_.clear();
    return glyphCache_.emplace(std::move(k), glyphs_.runs(key, utf8)).first->second;
}

void Surface::paintRuns(Canvas& cv, const std::vector<GlyphRun>& runs, Point at, Pixel color) {
    const std::int64_t left = cv.clip.left(), right = cv.clip.right();
    for (const GlyphRun& r : runs) {
        const std::int64_t y = std::int64_t{at.y} + r.dy;
        const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{at.x} + r.dx0, left);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{at.x} + r.dx1, right);
        if (y >= cv.clip.top() && y <= cv.clip.bottom() && x0 <= x1)
            cv.run(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), color);
    }
}

Rect Surface::runsOnto(Image& img, const Rect& clip, const std::vector<GlyphRun>& runs, Point at,
                       Rgb color) {
    Canvas cv(img, clip, nullptr);
    paintRuns(cv, runs, at, opaque | (color & rgbMask));
    return cv.changed();
}

// The font is sized in device pixels, so text at a higher ratio is rendered finer rather
// than scaled up.
void Surface::print(std::string_view utf8) {
    keep({Drawn::Kind::Print, settings(), 0, 0, 0, 0, 0, 0, false, std::string(utf8), {}});
    if (!image_.isNull() && !utf8.empty()) {
        const Point at = toDevice(curX_, curY_);
        const Pixel color = opaque | (fore_ & rgbMask);
        const std::vector<GlyphRun>& runs = glyphRuns(printFontKey(dpr_), utf8);
        curX_ = 0;
        curY_ += lineHeight();
        paint([&](Canvas& cv) { paintRuns(cv, runs, at, color); });
        return;
    }
    curX_ = 0;
    curY_ += lineHeight();
    notify();
}

void Surface::floodFillBorder(double x, double y, Rgb border) {
    if (fillStyle_ != FillStyle::Solid || image_.isNull())
        return;
    keep({Drawn::Kind::Fill, settings(), x, y, 0, 0, 0, border, false, {}, {}});
    const Point seed = toDevice(x, y);
    if (!image_.rect().contains(seed.x, seed.y))
        return;
    writeColumns();
    // What a fill paints depends on the image under it, so no stamp can keep it.
    if (recording_)
        recording_->valid = false;
    BorderFill fill(image_, border, fillColor_);
    if (fill.run(seed.x, seed.y)) {
        noteChange(fill.changed());
        notify();
    }
}

Surface::Settings Surface::settings() const {
    return {fore_,     drawWidth_, fillColor_, fillStyle_, fontFamily_,
            fontBold_, fontSize_,  curX_,      curY_};
}

void Surface::apply(const Settings& s) {
    fore_ = s.fore;
    drawWidth_ = s.drawWidth;
    fillColor_ = s.fillColor;
    fillStyle_ = s.fillStyle;
    fontFamily_ = s.fontFamily;
    fontBold_ = s.fontBold;
    fontSize_ = s.fontSize;
    curX_ = s.curX;
    curY_ = s.curY;
}

void Surface::stamp(const std::string& name, const std::function<void()>& draw) {
    const Settings before = settings();
    keep({Drawn::Kind::Stamp, before, 0, 0, 0, 0, 0, 0, false, name, draw});
    ++keepingOff_;
    stampDrawing(name, draw, before);
    --keepingOff_;
}

void Surface::stampDrawing(const std::string& name, const std::function<void()>& draw,
                           const Settings& before) {
    const auto found = stamps_.find(name);
    if (found != stamps_.end() && found->second.valid && found->second.before == before &&
        !recording_) {
        paintStamp(found->second);
        apply(found->second.after);
        return;
    }
    if (recording_) {
        draw();
        return;
    }
    // Recorded drawing is written at once, so what was held back goes first.
    writeColumns();
    Stamp& st = stamps_[name];
    st = Stamp{};
    st.before = before;
    recording_ = &st;
    draw();
    recording_ = nullptr;
    st.after = settings();
    if (!st.valid) {
        stamps_.erase(name);
        return;
    }
    std::stable_sort(st.runs.begin(), st.runs.end(),
                     [](const Run& a, const Run& b) { return a.y < b.y; });
    st.firstRow = st.runs.empty() ? 0 : st.runs.front().y;
    const int rows = st.runs.empty() ? 0 : st.runs.back().y - st.firstRow + 1;
    st.rowStarts.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const Run& r : st.runs)
        ++st.rowStarts[static_cast<std::size_t>(r.y - st.firstRow) + 1];
    for (std::size_t i = 1; i < st.rowStarts.size(); ++i)
        st.rowStarts[i] += st.rowStarts[i - 1];
}

// Outside what was drawn over it the stamp's pixels still stand as it last painted them.
void Surface::paintStamp(Stamp& st) {
    const Rect overdrawn = st.overdrawn & image_.rect();
    st.overdrawn = Rect{};
    if (overdrawn.isEmpty() || st.runs.empty())
        return;
    const int lastRow = st.firstRow + static_cast<int>(st.rowStarts.size()) - 2;
    paint([&](Canvas& cv) {
        for (int y = std::max(overdrawn.top(), st.firstRow);
             y <= std::min(overdrawn.bottom(), lastRow); ++y) {
            const auto row = static_cast<std::size_t>(y - st.firstRow);
            for (int i = st.rowStarts[row]; i < st.rowStarts[row + 1]; ++i) {
                const Run& r = st.runs[static_cast<std::size_t>(i)];
                const int x0 = std::max(r.x0, overdrawn.left());
                const int x1 = std::min(r.x1, overdrawn.right());
                if (x0 <= x1)
                    cv.run(y, x0, x1, r.color);
            }
        }
    });
    // Its own pixels are as kept now: only other stamps are overdrawn by them.
    st.overdrawn = Rect{};
}

void Surface::recordText(int key, std::string text) {
    auto& t = texts_[key];
    if (t != text) {
        t = std::move(text);
        ++textVersion_;
    }
}

void Surface::forgetText(int key) {
    if (texts_.erase(key) != 0)
        ++textVersion_;
}

std::string Surface::recordedText() const {
    std::string all;
    for (const auto& [key, text] : texts_) {
        if (!all.empty())
            all += ", ";
        all += text;
    }
    return all;
}

// Row by row, each row's pixels of every column in the order they were drawn.
void Surface::writeColumns() const {
    if (columns_.empty())
        return;
    for (int y = columnsBounds_.top(); y <= columnsBounds_.bottom(); ++y) {
        Pixel* line = image_.row(y);
        for (const Column& c : columns_)
            if (y >= c.y0 && y <= c.y1)
                for (int x = c.x0; x <= c.x1; ++x)
                    line[x] = c.color;
    }
    columns_.clear();
    columnsBounds_ = Rect{};
}

const Image& Surface::image() const {
    writeColumns();
    return image_;
}

Rgb Surface::pixel(int x, int y) const {
    writeColumns();
    const Point d = toDevice(x, y);
    if (!image_.rect().contains(d.x, d.y))
        return noPixel;
    return image_.at(d.x, d.y) & rgbMask;
}

Point Surface::toDevice(double x, double y) const {
    return deviceRound(x, y, dpr_);
}

Point Surface::toDeviceAt(double x, double y, double dpr) {
    return deviceRound(x, y, saneRatio(dpr));
}

void Surface::notify() {
    if (changed)
        changed();
}

int pointsToPixels(double points) {
    return static_cast<int>(model::roundClamped(points * 96 / 72, 0, 1 << 16));
}

} // namespace raster
