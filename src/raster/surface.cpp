// Drawing into a kept image: the drawing settings of a picture box, and every call kept to draw
// it again at a new ratio.
#include "raster/surface.h"

#include "model/numbers.h"
#include "raster/pen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>

namespace raster {

#if defined(__x86_64__) && defined(__linux__)
// Builds the function twice, for AVX2 and for the baseline, and the loader picks the one the
// processor can run.
__attribute__((target_clones("avx2", "default")))
#endif
void fillPixels(Pixel* from, Pixel* to, Pixel color) {
#if defined(__SSE2__)
    std::fill(from, to, color);
#else
    // Two pixels a store where no vector unit is known (as in the browser): std::fill stores one.
    if ((to - from) % 2 != 0)
        *--to = color;
    // The odd pixel, if there is one, was taken from the end, so an even count is left and from
    // meets to exactly. Both halves hold the same colour, so byte order does not matter.
    const std::uint64_t two = std::uint64_t{color} << 32 | color;
    for (; from != to; from += 2)
        std::memcpy(from, &two, sizeof two);
#endif
}

// The first row filled, the others copied from it: in the browser, which has no vectors, a
// row's copy is one bulk instruction where its fill stores two pixels at a time.
void fillRows(Pixel* at, std::ptrdiff_t stride, int w, int rows, Pixel color) {
    // A negative width would put the end before the start, and a loop that stops only when the two
    // meet would run out of the image.
    if (rows <= 0 || w <= 0)
        return;
    fillPixels(at, at + w, color);
    // The stride counts pixels, not bytes. The count drops before it is tested, so one row makes
    // no copy.
    for (Pixel* row = at + stride; --rows > 0; row += stride)
        std::memcpy(row, at, static_cast<std::size_t>(w) * sizeof(Pixel));
}

namespace {

// Bounds device coordinates to 2^24 either way, so that converting to int is defined and
// differences of two points cannot overflow.
constexpr std::int64_t deviceLimit = std::int64_t{1} << 24;

int deviceLength(int logical, double dpr) {
    // A part pixel counts as a whole one: 5 at ratio 1.5 is 7.5 and gives 8. The small subtraction
    // absorbs floating-point error: 100 at 1.1 comes out just above 110 and must not give 111.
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
    // Allocates and clears the image; it needs the size and back colour set above. Neither
    // callback can be set yet, so nobody is told.
    setDevicePixelRatio(dpr_);
}

// Drops whatever is measured in the old image's device pixels. recording_ points into stamps_, so
// it must not outlive the clear. The history is left alone; cls() is what empties it.
void Surface::reallocate(double dpr) {
    dpr_ = saneRatio(dpr);
    image_ = Image(deviceLength(width_, dpr_), deviceLength(height_, dpr_), dpr_);
    stamps_.clear();
    placed_.clear();
    recording_ = nullptr;
    columns_.clear();
    // Makes the next clearPixels() fill the whole new image.
    changedSinceCls_ = image_.rect();
}

void Surface::setDevicePixelRatio(double dpr) {
    reallocate(dpr);
    cls();
}

void Surface::setFont(const std::string& family, bool bold, double points) {
    fontFamily_ = family;
    fontBold_ = bold;
    fontSize_ = points;
}

// Only what was drawn since the last Cls can differ from the back colour, so only that is
// cleared; the image ends the same as if all of it had been.
void Surface::clearPixels() {
    // Held-back columns lie inside what is cleared.
    columns_.clear();
    const Rect area = changedSinceCls_ & image_.rect();
    if (area == image_.rect())
        fillPixels(image_.pixels.data(), image_.pixels.data() + image_.pixels.size(),
                   pixelOf(back_));
    else if (!area.isEmpty())
        fillRows(image_.row(area.top()) + area.left(), image_.width, area.w, area.h,
                 pixelOf(back_));
    // A wipe touches each stamp's pixels, so the next use of a stamp has to repaint them all.
    for (auto& [name, st] : stamps_)
        st.overdrawn = image_.rect();
    // Runs record only painted pixels and cannot express a wipe.
    if (recording_)
        recording_->valid = false;
    if (placing_)
        placingSpoilt_ = true;
    changedSinceShown_ |= area;
    changedSinceCls_ = Rect{};
}

// Words are forgotten through cleared before changed runs, so a listener to changed never meets
// the old texts beside a blank image.
void Surface::cls() {
    clearPixels();
    history_.clear();
    curX_ = 0;
    curY_ = 0;
    if (cleared)
        cleared();
    notify();
}

Rect Surface::takeChangedArea() {
    const Rect d = changedSinceShown_;
    changedSinceShown_ = Rect{};
    if (d.isEmpty())
        return {};
    // Rounds outward, so a logical pixel touched only in part is included: at ratio 1.5, device
    // columns 4 to 7 give logical 2 to 5.
    return Rect::fromCorners(int(std::floor(d.left() / dpr_)), int(std::floor(d.top() / dpr_)),
                             int(std::ceil((d.right() + 1) / dpr_)) - 1,
                             int(std::ceil((d.bottom() + 1) / dpr_)) - 1);
}

void Surface::noteChange(const Rect& r) {
    if (r.isEmpty())
        return;
    changedSinceCls_ |= r;
    changedSinceShown_ |= r;
    // A stamp's own pixels do not count as drawn over while it is being recorded; they do for the
    // other stamps.
    for (auto& [name, st] : stamps_)
        if (&st != recording_)
            st.overdrawn |= r;
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<Rgb> color) {
    keep(LineCall{x1, y1, x2, y2, color});
    const int d = penDiameter();
    const Point a = toDevice(x1, y1), b = toDevice(x2, y2);
    const Pixel c = pixelOf(color.value_or(fore_));
    // The point moves before paint(), which ends by calling changed, so a listener already sees
    // the new current point.
    curX_ = x2;
    curY_ = y2;
    curUse_.setX = curUse_.setY = true;
    paint([&](Canvas& cv) { stroke(cv, a, b, d, c); });
}

void Surface::lineBy(double x1, double y1, double dx, double dy, std::optional<Rgb> color) {
    line(x1, y1, x1 + dx, y1 + dy, color);
}

void Surface::lineTo(double x2, double y2, std::optional<Rgb> color) {
    // Must come before line(), which marks both coordinates as set; after that the read would go
    // unnoticed.
    readCurrent();
    line(curX_, curY_, x2, y2, color);
}

int Surface::penDiameter() const {
    return penDiameterAt(drawWidth_, dpr_);
}

int Surface::penDiameterAt(double width, double dpr) {
    // Never thinner than one pixel: width 3 at ratio 1.25 is 3.75 and gives 4, width 0 gives 1.
    return static_cast<int>(model::roundClamped(width * dpr, 1, maxPen));
}

Rect Surface::strokeOnto(PixelRows img, const Rect& clip, Point a, Point b, int diameter,
                         Rgb color) {
    // This canvas has no run list and no held-back columns, so the surface's own records are
    // untouched; the caller gets the changed area instead.
    Canvas cv(img, clip);
    stroke(cv, a, b, std::clamp(diameter, 1, maxPen), pixelOf(color));
    return cv.changed();
}

Rect Surface::runsOnto(PixelRows img, const Rect& clip, const std::vector<GlyphRun>& runs, Point at,
                       Rgb color) {
    Canvas cv(img, clip);
    paintRuns(cv, runs, at, pixelOf(color));
    return cv.changed();
}

void Surface::circleArc(double cx, double cy, double r, float start, float end) {
    // Returns before keep(), so a call that cannot be drawn is not replayed either. An arc leaves
    // the current point where it was.
    if (!std::isfinite(r) || !std::isfinite(start) || !std::isfinite(end))
        return;
    keep(ArcCall{cx, cy, r, start, end});
    const int d = penDiameter();
    const Point centre = toDevice(cx, cy);
    constexpr double twoPi = 2 * std::numbers::pi;
    // Brings the sweep into the range above 0 up to a whole turn: from 3π/2 to π/2 is -π, which
    // becomes π. Equal angles give 0, which becomes the full circle.
    double sweep = std::fmod(static_cast<double>(end) - start, twoPi);
    if (sweep < 0)
        sweep += twoPi;
    if (sweep == 0)
        sweep = twoPi;
    const double radius = std::min(std::abs(r) * dpr_, double(deviceLimit));
    const Pixel color = pixelOf(fore_);
    paint([&](Canvas& cv) { arc(cv, centre, radius, d, start, sweep, color, rings_); });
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
    // Measured at scale 1, not at the device ratio, so lines advance by the same logical distance
    // at any ratio. Only the height is used, hence the empty text.
    const int h = glyphs_.metrics(key, "").height;
    lineHeights_.emplace(key, h);
    return h;
}

// Text is rasterised once per font and text; printing it again only paints its pixels.
const std::vector<GlyphRun>& Surface::glyphRuns(const FontKey& key, std::string_view utf8) const {
    return glyphCache_.get(key, utf8, [&] { return glyphs_.runs(key, utf8); });
}

// The font is sized in device pixels, so text at a higher ratio is rendered finer rather
// than scaled up.
void Surface::print(std::string_view utf8) {
    readCurrent();
    curUse_.setX = curUse_.setY = true;
    // The call carries only its text, not its position, so it is kept before the current point
    // moves.
    keep(PrintCall{std::string(utf8)});
    if (!image_.isNull() && !utf8.empty()) {
        const Point at = toDevice(curX_, curY_);
        const Pixel color = pixelOf(fore_);
        const std::vector<GlyphRun>& runs = glyphRuns(printFontKey(dpr_), utf8);
        curX_ = 0;
        curY_ += lineHeight();
        paint([&](Canvas& cv) { paintRuns(cv, runs, at, color); });
        return;
    }
    // An empty text, or an image without pixels, still advances to the next line.
    curX_ = 0;
    curY_ += lineHeight();
    notify();
}

void Surface::floodFillBorder(double x, double y, Rgb border) {
    if (fillStyle_ != FillStyle::Solid || image_.isNull())
        return;
    // A transparent fill is not kept, but one whose seed falls outside the image is. The flag
    // marks a call whose result depends on pixels already there.
    keep(FillCall{x, y, border}, true);
    const Point seed = toDevice(x, y);
    if (!image_.rect().contains(seed.x, seed.y))
        return;
    // The fill reads the image directly, so held-back columns must be in it first or the fill
    // would run through them.
    writeColumns();
    // What a fill paints depends on the image under it, so no stamp can keep it.
    if (recording_)
        recording_->valid = false;
    // This bypasses paint(), so the runs go to placing_ here, and the change must be noted and
    // announced by hand.
    const Rect filled = fill_.fill(image_, seed, border, fillColor_, placing_);
    if (!filled.isEmpty()) {
        noteChange(filled);
        notify();
    }
}

Settings Surface::settings() const {
    // Listed in the field order of Settings. A setting added here must be added to apply() too, or
    // restoring would lose it.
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
    // Written directly rather than through the setters, so restoring does not count as drawing
    // having set the point.
    curX_ = s.curX;
    curY_ = s.curY;
}

void Surface::writeColumns() const {
    columns_.writeInto(image_.rows());
}

// Gives the live image, not a copy. Columns held back by later drawing reach it only at the next
// look.
const Image& Surface::image() const {
    writeColumns();
    return image_;
}

Rgb Surface::pixel(int x, int y) const {
    writeColumns();
    const Point d = toDevice(x, y);
    if (!image_.rect().contains(d.x, d.y))
        return noPixel;
    return rgbOf(image_.at(d.x, d.y));
}

Point Surface::toDevice(double x, double y) const {
    return deviceRound(x, y, dpr_);
}

Point Surface::toDeviceAt(double x, double y, double dpr) {
    // The ratio comes from the caller, so it is passed through saneRatio() here; dpr_ already has
    // been.
    return deviceRound(x, y, saneRatio(dpr));
}

void Surface::notify() {
    if (changed)
        changed();
}

} // namespace raster
