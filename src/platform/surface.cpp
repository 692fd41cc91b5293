// Drawing into a kept image: a round pen on the device grid, mono text and a span border fill.
#include "platform/surface.h"

#include "model/numbers.h"
#include "platform/fonts.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr std::int64_t deviceLimit = std::int64_t{1} << 24;
constexpr int maxPen = 4096;
constexpr QRgb opaque = 0xFF000000;
constexpr QRgb rgbMask = 0x00FFFFFF;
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

// The pixels of an axis whose centres lie in lo..hi (half-pixel units), clipped to 0..n-1.
PixelRange pixelsWithin(double lo, double hi, int n) {
    const double first = std::max(std::ceil((lo - 1) / 2), 0.0);
    const double last = std::min(std::floor((hi - 1) / 2), n - 1.0);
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

// Per row only the pixels that can lie within r of the segment's line, plus a pixel of
// margin; the exact test decides the rest.
void paintCapsule(QImage& img, const Capsule& c, QRgb color) {
    const PixelRange rows =
        pixelsWithin(std::min(c.ay, c.by) - c.r, std::max(c.ay, c.by) + c.r, img.height());
    const double left = std::min(c.ax, c.bx) - c.r, right = std::max(c.ax, c.bx) + c.r;
    const double vx = c.bx - c.ax, vy = c.by - c.ay;
    const double halfRun = vy != 0 ? c.r * std::hypot(vx, vy) / std::abs(vy) + 2 : right - left;
    for (int j = rows.first; j <= rows.last; ++j) {
        const double py = 2.0 * j + 1;
        const double mid = vy != 0 ? c.ax + vx * (py - c.ay) / vy : (left + right) / 2;
        const PixelRange cols = pixelsWithin(std::max(left, mid - halfRun),
                                             std::min(right, mid + halfRun), img.width());
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
        for (int i = cols.first; i <= cols.last; ++i) {
            if (c.covers(2.0 * i + 1, py))
                line[i] = color;
        }
    }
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

    // The end points and every axis point the arc passes, widened by the pen.
    QRectF bounds() const {
        QRectF box = QRectF(QPointF(cx + big * sx, cy - big * sy), QSizeF()) |
                     QRectF(QPointF(cx + big * ex, cy - big * ey), QSizeF());
        constexpr double axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& a : axes)
            if (inSweep(a[0], a[1]))
                box |= QRectF(QPointF(cx + big * a[0], cy - big * a[1]), QSizeF());
        return box.adjusted(-r - 2, -r - 2, r + 2, r + 2);
    }
};

// Visits only the band's pixels inside the arc's bounds: per row the one or two runs
// between the circles of radius big - r and big + r, widened by a pixel.
void paintRing(QImage& img, const Ring& g, QRgb color) {
    const double outer = g.big + g.r, inner = g.big - g.r;
    const QRectF box = g.bounds();
    const PixelRange rows = pixelsWithin(box.top(), box.bottom(), img.height());
    for (int j = rows.first; j <= rows.last; ++j) {
        const double dy = 2.0 * j + 1 - g.cy;
        if (std::abs(dy) > outer)
            continue;
        const double xo = std::sqrt(outer * outer - dy * dy);
        const double xi = inner > std::abs(dy) ? std::sqrt(inner * inner - dy * dy) : 0;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
        for (const double side : {-1.0, 1.0}) {
            const double a = g.cx + side * xi, b = g.cx + side * xo;
            const PixelRange cols =
                pixelsWithin(std::max(std::min(a, b) - 2, box.left()),
                             std::min(std::max(a, b) + 2, box.right()), img.width());
            for (int i = cols.first; i <= cols.last; ++i) {
                if (g.covers(2.0 * i + 1, 2.0 * j + 1))
                    line[i] = color;
            }
        }
    }
}

// FLOODFILLBORDER as a span fill. A painted pixel is marked by a clear alpha byte until the
// fill ends, so pixels that already have the fill colour are still passed through, without
// a mask the size of the image; the spans painted are kept to set the alpha back.
class BorderFill {
  public:
    BorderFill(QImage& img, Rgb border, Rgb fill)
        : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()),
          border_(border & rgbMask), mark_(fill & rgbMask) {}

    bool run(int x, int y) {
        if (y < 0 || y >= h_ || !inside(row(y), x))
            return false;
        pending_.push_back({x, x, y, 1});
        pending_.push_back({x, x, y - 1, -1});
        while (!pending_.empty()) {
            const Pending p = pending_.back();
            pending_.pop_back();
            if (p.y >= 0 && p.y < h_)
                scan(p, row(p.y));
        }
        for (const Painted& s : painted_) {
            QRgb* line = row(s.y);
            std::fill(line + s.x1, line + s.x2 + 1, opaque | mark_);
        }
        return true;
    }

  private:
    struct Pending {
        int x1, x2, y, dy;
    };
    struct Painted {
        int x1, x2, y;
    };

    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t{y} * stride_); }

    bool inside(const QRgb* line, int x) const {
        if (x < 0 || x >= w_)
            return false;
        const QRgb p = line[x];
        return (p & opaque) != 0 && (p & rgbMask) != border_;
    }

    // One step of the combined scan-and-fill: extends and paints the runs of row p.y that
    // meet p.x1..p.x2, and queues the rows above and below them.
    void scan(Pending p, QRgb* line) {
        int x1 = p.x1;
        int x = x1;
        if (inside(line, x)) {
            while (inside(line, x - 1))
                line[--x] = mark_;
            if (x < x1)
                pending_.push_back({x, x1 - 1, p.y - p.dy, -p.dy});
        }
        while (x1 <= p.x2) {
            while (inside(line, x1))
                line[x1++] = mark_;
            if (x1 > x) {
                painted_.push_back({x, x1 - 1, p.y});
                pending_.push_back({x, x1 - 1, p.y + p.dy, p.dy});
            }
            if (x1 - 1 > p.x2)
                pending_.push_back({p.x2 + 1, x1 - 1, p.y - p.dy, -p.dy});
            ++x1;
            while (x1 < p.x2 && !inside(line, x1))
                ++x1;
            x = x1;
        }
    }

    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    QRgb border_, mark_;
    std::vector<Pending> pending_;
    std::vector<Painted> painted_;
};

double saneRatio(double dpr) {
    return std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
}

int deviceLength(int logical, double dpr) {
    return static_cast<int>(std::ceil(logical * dpr - 1e-9));
}

} // namespace

Surface::Surface(int width, int height, Rgb backColor, double devicePixelRatio)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), dpr_(saneRatio(devicePixelRatio)),
      back_(backColor & rgbMask) {
    setDevicePixelRatio(dpr_);
}

void Surface::setDevicePixelRatio(double dpr) {
    dpr_ = saneRatio(dpr);
    image_ = QImage(deviceLength(width_, dpr_), deviceLength(height_, dpr_), QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr_);
    cls();
}

void Surface::setFont(const std::string& family, bool bold, double points) {
    fontFamily_ = family;
    fontBold_ = bold;
    fontSize_ = points;
}

void Surface::cls() {
    image_.fill(opaque | back_);
    curX_ = 0;
    curY_ = 0;
    notify();
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<Rgb> color) {
    stroke(toDevice(x1, y1), toDevice(x2, y2), color.value_or(fore_));
    curX_ = x2;
    curY_ = y2;
    notify();
}

void Surface::lineBy(double x1, double y1, double dx, double dy, std::optional<Rgb> color) {
    line(x1, y1, x1 + dx, y1 + dy, color);
}

void Surface::lineTo(double x2, double y2, std::optional<Rgb> color) {
    line(curX_, curY_, x2, y2, color);
}

int Surface::penDiameter() const {
    return static_cast<int>(model::roundClamped(drawWidth_ * dpr_, 1, maxPen));
}

// The end points are put in one order first, so a line and its reverse are the same stroke.
void Surface::stroke(QPoint a, QPoint b, Rgb c) {
    if (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y()))
        std::swap(a, b);
    const int d = penDiameter();
    const Capsule capsule{penCentre(a.x(), d), penCentre(a.y(), d), penCentre(b.x(), d),
                          penCentre(b.y(), d), static_cast<double>(d)};
    paintCapsule(image_, capsule, opaque | (c & rgbMask));
}

void Surface::circleArc(double cx, double cy, double r, float start, float end) {
    if (!std::isfinite(r) || !std::isfinite(start) || !std::isfinite(end))
        return;
    const int d = penDiameter();
    const QPoint centre = toDevice(cx, cy);
    const double a = start;
    double sweep = std::fmod(static_cast<double>(end) - a, twoPi);
    if (sweep < 0)
        sweep += twoPi;
    if (sweep == 0)
        sweep = twoPi;
    const double b = a + sweep;
    const Ring ring{penCentre(centre.x(), d),
                    penCentre(centre.y(), d),
                    std::min(std::abs(r) * dpr_ * 2, 2.0 * deviceLimit),
                    static_cast<double>(d),
                    std::cos(a),
                    std::sin(a),
                    std::cos(b),
                    std::sin(b),
                    sweep};
    const QRgb color = opaque | (fore_ & rgbMask);
    paintRing(image_, ring, color);
    // Round caps at both ends, as the straight lines have.
    for (const auto& [ux, uy] : {std::pair{ring.sx, ring.sy}, std::pair{ring.ex, ring.ey}}) {
        const double x = ring.cx + ring.big * ux, y = ring.cy - ring.big * uy;
        paintCapsule(image_, {x, y, x, y, ring.r}, color);
    }
    notify();
}

QFont Surface::printFont(double scale) const {
    QFont f(QString::fromStdString(fontFamily_.empty() ? defaultFamily : fontFamily_));
    const double pixels = model::roundHalfEven(pointsToPixels(fontSize_) * scale);
    f.setPixelSize(static_cast<int>(std::clamp(pixels, 1.0, 4096.0)));
    f.setBold(fontBold_);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int Surface::lineHeight() const {
    return QFontMetrics(printFont(1.0)).height();
}

// The font is sized in device pixels, so text at a higher ratio is rendered finer rather
// than scaled up.
void Surface::print(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (!image_.isNull() && !text.isEmpty()) {
        QImage device(image_.bits(), image_.width(), image_.height(), image_.bytesPerLine(),
                      QImage::Format_RGB32);
        QPainter p(&device);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(printFont(dpr_));
        p.setPen(QColor::fromRgb(opaque | (fore_ & rgbMask)));
        const QPoint at = toDevice(curX_, curY_);
        p.drawText(QPoint(at.x(), at.y() + p.fontMetrics().ascent()), text);
    }
    curX_ = 0;
    curY_ += lineHeight();
    notify();
}

void Surface::floodFillBorder(double x, double y, Rgb border) {
    if (fillStyle_ != FillStyle::Solid || image_.isNull())
        return;
    const QPoint seed = toDevice(x, y);
    if (!image_.rect().contains(seed))
        return;
    BorderFill fill(image_, border, fillColor_);
    if (fill.run(seed.x(), seed.y()))
        notify();
}

Rgb Surface::pixel(int x, int y) const {
    const QPoint d = toDevice(x, y);
    if (!image_.rect().contains(d))
        return noPixel;
    return image_.pixel(d) & rgbMask;
}

QPoint Surface::toDevice(double x, double y) const {
    return {static_cast<int>(model::roundClamped(x * dpr_, -deviceLimit, deviceLimit)),
            static_cast<int>(model::roundClamped(y * dpr_, -deviceLimit, deviceLimit))};
}

void Surface::notify() {
    if (changed)
        changed();
}

int pointsToPixels(double points) {
    return static_cast<int>(model::roundClamped(points * 96 / 72, 0, 1 << 16));
}

} // namespace platform
