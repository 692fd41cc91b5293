// Overlay controls painted with the surface's own pen and glyph runs, so every backend shows them
// alike.
#include "raster/overlay.h"

#include "model/numbers.h"
#include "raster/picture.h"
#include "raster/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace raster {

int toPixel(double v) {
    constexpr std::int64_t far = 1 << 24;
    return static_cast<int>(model::roundClamped(v, -far, far));
}

void OverlayItem::setVisible(bool v) {
    if (visible_ == v)
        return;
    visible_ = v;
    changed();
}

// The picture learns the old place at once and asks for the new one when its damage is taken,
// so an item moved by several setters is not shown at the places between.
void OverlayItem::changed() {
    if (!owner_ || moved_)
        return;
    moved_ = true;
    owner_->moved(*this);
}

Rect OverlayItem::place() const {
    return visible_ ? bounds() : Rect{};
}

// Setting what an item already has changes no pixel, so it shows nothing again.
void OverlayItem::set(double& field, double v) {
    if (field == v)
        return;
    field = v;
    changed();
}

OverlayLine::OverlayLine(Rgb color, int width, double x1, double y1, double x2, double y2,
                         bool flatEnds)
    : color_(color), width_(width), flatEnds_(flatEnds), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

void OverlayLine::setX1(double v) {
    set(x1_, v);
}

void OverlayLine::setY1(double v) {
    set(y1_, v);
}

void OverlayLine::setX2(double v) {
    set(x2_, v);
}

void OverlayLine::setY2(double v) {
    set(y2_, v);
}

void OverlayLine::refresh() {
    if (owner() && owner()->refreshNow)
        owner()->refreshNow();
}

Rect OverlayLine::bounds() const {
    const int m = width_ / 2 + 2;
    return Rect::fromCorners(
               std::min(toPixel(x1_), toPixel(x2_)), std::min(toPixel(y1_), toPixel(y2_)),
               std::max(toPixel(x1_), toPixel(x2_)), std::max(toPixel(y1_), toPixel(y2_)))
        .adjusted(-m, -m, m, m);
}

// A flat end stops the line at its end point; the pen's half width lies on either side.
void OverlayLine::paint(PixelRows out, const Rect& clip) const {
    const double r = out.ratio;
    const int x1 = toPixel(x1_), y1 = toPixel(y1_), x2 = toPixel(x2_), y2 = toPixel(y2_);
    const bool level = y1 == y2, upright = x1 == x2;
    if (flatEnds_ && (level || upright) && !(level && upright)) {
        const double half = width_ / 2.0;
        const Point a = level ? Surface::toDeviceAt(std::min(x1, x2), y1 - half, r)
                              : Surface::toDeviceAt(x1 - half, std::min(y1, y2), r);
        const Point b = level ? Surface::toDeviceAt(std::max(x1, x2), y1 + half, r)
                              : Surface::toDeviceAt(x1 + half, std::max(y1, y2), r);
        const Rect band = Rect::fromCorners(a.x, a.y, b.x - 1, b.y - 1) & clip;
        const Pixel c = pixelOf(color_);
        for (int y = band.top(); y <= band.bottom(); ++y)
            std::fill(out.row(y) + band.left(), out.row(y) + band.right() + 1, c);
        return;
    }
    // A line control's pen of an even width is centred on the top-left corner of the pixel at
    // its end point, as the design's platform draws it, not on the bottom-right one.
    const int d = Surface::penDiameterAt(width_, r);
    const int shift = d % 2 == 0 ? -1 : 0;
    const Point a = Surface::toDeviceAt(x1, y1, r), b = Surface::toDeviceAt(x2, y2, r);
    Surface::strokeOnto(out, clip, {a.x + shift, a.y + shift}, {b.x + shift, b.y + shift}, d,
                        color_);
}

OverlayLabel::OverlayLabel(std::string caption, LabelLook look, double left, double top)
    : caption_(std::move(caption)), look_(std::move(look)), left_(left), top_(top) {}

void OverlayLabel::setLeft(double v) {
    set(left_, v);
}

void OverlayLabel::setTop(double v) {
    set(top_, v);
}

FontKey OverlayLabel::fontAt(double ratio) const {
    const double pixels = model::roundHalfEven(pointsToPixels(look_.points) * ratio);
    return {look_.family, look_.bold, static_cast<int>(std::clamp(pixels, 1.0, 4096.0))};
}

// The caption and its font never change, so its size is found once.
int OverlayLabel::width() const {
    if (!measured_ && owner()) {
        logical_ = owner()->glyphs().metrics(fontAt(1.0), caption_);
        measured_ = true;
    }
    return logical_.advance;
}

int OverlayLabel::height() const {
    width();
    return logical_.height;
}

const std::vector<GlyphRun>& OverlayLabel::runsAt(double ratio) const {
    if (laidOutAt_ != ratio && owner()) {
        runs_ = owner()->glyphs().runs(fontAt(ratio), caption_);
        laidOutAt_ = ratio;
        ink_ = Rect{};
        for (const GlyphRun& g : runs_)
            ink_ |= Rect::fromCorners(g.dx0, g.dy, g.dx1, g.dy);
    }
    return runs_;
}

// Glyphs may reach a little beyond the advance and the line's height.
Rect OverlayLabel::bounds() const {
    const int m = height() / 2 + 2;
    return Rect{toPixel(left_), toPixel(top_), width(), height()}.adjusted(-m, -m, m, m);
}

void OverlayLabel::paint(PixelRows out, const Rect& clip) const {
    const double r = out.ratio;
    const int left = toPixel(left_), top = toPixel(top_);
    const Point at = Surface::toDeviceAt(left, top, r);
    if (look_.opaque) {
        const Point end = Surface::toDeviceAt(left + width(), top + height(), r);
        const Rect back = Rect::fromCorners(at.x, at.y, end.x - 1, end.y - 1) & clip;
        const Pixel c = pixelOf(look_.back);
        for (int y = back.top(); y <= back.bottom(); ++y)
            std::fill(out.row(y) + back.left(), out.row(y) + back.right() + 1, c);
    }
    // Its bounds are generous, so most of the areas composed near a label miss its glyphs.
    const std::vector<GlyphRun>& runs = runsAt(r);
    if (ink_.translated(at.x, at.y).intersects(clip))
        Surface::runsOnto(out, clip, runs, at, look_.color);
}

OverlayShape::OverlayShape(Rgb color, int width, int height, double left, double top)
    : color_(color), width_(width), height_(height), left_(left), top_(top) {}

void OverlayShape::setLeft(double v) {
    set(left_, v);
}

void OverlayShape::setTop(double v) {
    set(top_, v);
}

Rect OverlayShape::bounds() const {
    return Rect{toPixel(left_), toPixel(top_), width_, height_}.adjusted(-1, -1, 1, 1);
}

// A dot is a stroke of no length with a pen as wide as the dot.
void OverlayShape::paint(PixelRows out, const Rect& clip) const {
    const double r = out.ratio;
    const int d = std::min(width_, height_);
    const Point from = Surface::toDeviceAt(toPixel(left_) + (width_ - d) / 2.0,
                                           toPixel(top_) + (height_ - d) / 2.0, r);
    const int across = Surface::penDiameterAt(d, r);
    // The pen of an even width is centred on a pixel's bottom-right corner, of an odd one on
    // the pixel itself: either way the dot starts at from.
    const Point centre{from.x + (across - 1) / 2, from.y + (across - 1) / 2};
    Surface::strokeOnto(out, clip, centre, centre, across, color_);
}

} // namespace raster
