// The drawing history with what later drawing covers dropped, the stamps and placed drawings,
// and a surface's drawing again from them.
#include "raster/history.h"

#include "raster/blocks.h"
#include "raster/surface.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace raster {
namespace {

template <class T> void append(std::string& key, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    key.append(bytes, sizeof(T));
}

void append(std::string& key, const std::string& s) {
    append(key, s.size());
    key += s;
}

// A footprint begins with its kind of call; the key's memory is kept.
void start(std::string& key, char kind) {
    key.clear();
    key.push_back(kind);
}

void appendFont(std::string& key, const Settings& s) {
    append(key, s.fontFamily);
    append(key, s.fontBold);
    append(key, s.fontSize);
}

// What decides the pixels a call paints, whatever the ratio, written into key; nothing for a
// call whose pixels depend on the image.
struct Footprint {
    const Settings& s;
    std::string& key;

    void operator()(const LineCall& c) const {
        // A line and its reverse paint the same pixels.
        std::pair a{c.x1, c.y1}, b{c.x2, c.y2};
        if (b < a)
            std::swap(a, b);
        start(key, 'L');
        for (const double v : {a.first, a.second, b.first, b.second})
            append(key, v);
        append(key, s.drawWidth);
    }
    void operator()(const ArcCall& c) const {
        start(key, 'A');
        for (const double v : {c.cx, c.cy, c.r})
            append(key, v);
        append(key, c.start);
        append(key, c.end);
        append(key, s.drawWidth);
    }
    void operator()(const PrintCall& c) const {
        start(key, 'P');
        append(key, s.curX);
        append(key, s.curY);
        appendFont(key, s);
        append(key, c.text);
    }
    void operator()(const FillCall&) const { key.clear(); }
    void operator()(const StampCall& c) const { drawing('S', c.name); }
    void operator()(const PlacedCall& c) const {
        drawing('M', c.name);
        append(key, c.x);
        append(key, c.y);
    }
    // A named drawing paints what its name and every setting it starts from decide.
    void drawing(char kind, const std::string& name) const {
        start(key, kind);
        append(key, name);
        for (const Rgb v : {s.fore, s.fillColor})
            append(key, v);
        append(key, s.drawWidth);
        append(key, s.fillStyle);
        append(key, s.curX);
        append(key, s.curY);
        appendFont(key, s);
    }
};

void footprint(const Drawn& d, std::string& key) {
    std::visit(Footprint{d.settings, key}, d.call);
}

} // namespace

// The footprints are written into kept buffers and looked up by their hash, so keeping a call
// allocates nothing once warm; two footprints of one hash are compared in full.
void History::keep(Drawn d, bool readsImage) {
    // Calls before a fill shaped what it painted, so no later call may drop them.
    if (readsImage)
        latest_.clear();
    else
        footprint(d, key_);
    if (!readsImage && !key_.empty()) {
        const std::size_t hash = std::hash<std::string_view>{}(key_);
        const auto at = std::lower_bound(latest_.begin(), latest_.end(), hash,
                                         [](const Latest& l, std::size_t h) { return l.hash < h; });
        if (at == latest_.end() || at->hash != hash) {
            latest_.insert(at, {hash, calls_.size()});
        } else {
            if (paintsOver(*calls_[at->index])) {
                calls_[at->index].reset();
                ++dropped_;
            }
            at->index = calls_.size();
        }
    }
    calls_.emplace_back(std::move(d));
    if (dropped_ > 64 && dropped_ * 2 > calls_.size())
        compact();
}

// Whether the call being kept, whose footprint is in key_, paints over the kept one.
bool History::paintsOver(const Drawn& kept) {
    footprint(kept, keptKey_);
    return keptKey_ == key_;
}

void History::compact() {
    std::vector<std::size_t> moved(calls_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i]) {
            moved[i] = kept;
            if (kept != i)
                calls_[kept] = std::move(calls_[i]);
            ++kept;
        }
    calls_.resize(kept);
    for (Latest& l : latest_)
        l.index = moved[l.index];
    dropped_ = 0;
}

void History::clear() {
    calls_.clear();
    latest_.clear();
    dropped_ = 0;
}

std::vector<Drawn> History::taken() {
    std::vector<Drawn> out;
    out.reserve(size());
    for (auto& c : calls_)
        if (c)
            out.push_back(std::move(*c));
    clear();
    return out;
}

void History::restore(std::vector<Drawn> calls) {
    clear();
    calls_.reserve(calls.size());
    for (Drawn& d : calls)
        calls_.emplace_back(std::move(d));
}

void Stamp::index() {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.y < b.y; });
    firstRow = runs.empty() ? 0 : runs.front().y;
    const int rows = runs.empty() ? 0 : runs.back().y - firstRow + 1;
    rowStarts.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const Run& r : runs)
        ++rowStarts[static_cast<std::size_t>(r.y - firstRow) + 1];
    for (std::size_t i = 1; i < rowStarts.size(); ++i)
        rowStarts[i] += rowStarts[i - 1];
}

void Stamp::paintOverdrawn(Canvas& cv) {
    const Rect area = overdrawn & cv.clip;
    overdrawn = Rect{};
    if (area.isEmpty() || runs.empty())
        return;
    const int lastRow = firstRow + static_cast<int>(rowStarts.size()) - 2;
    for (int y = std::max(area.top(), firstRow); y <= std::min(area.bottom(), lastRow); ++y) {
        const auto row = static_cast<std::size_t>(y - firstRow);
        for (int i = rowStarts[row]; i < rowStarts[row + 1]; ++i) {
            const Run& r = runs[static_cast<std::size_t>(i)];
            const int x0 = std::max(r.x0, area.left());
            const int x1 = std::min(r.x1, area.right());
            if (x0 <= x1)
                cv.run(y, x0, x1, r.color);
        }
    }
}

// Only what a new ratio would not draw again is left behind: the calls that later ones
// painted over, which leave no trace.
void Surface::rescale(double dpr) {
    dpr = saneRatio(dpr);
    if (dpr == dpr_)
        return;
    std::vector<Drawn> drawn = history_.taken();
    const Settings now = settings();
    reallocate(dpr);
    clearPixels();
    ++keepingOff_;
    for (const Drawn& d : drawn)
        drawAgain(d);
    --keepingOff_;
    history_.restore(std::move(drawn));
    apply(now);
    changedSinceCls_ = image_.rect();
    changedSinceShown_ = image_.rect();
    notify();
}

void Surface::keep(Call call, bool readsImage) {
    if (keepingOff_ == 0)
        history_.keep({settings(), std::move(call)}, readsImage);
}

void Surface::drawAgain(const Drawn& d) {
    apply(d.settings);
    std::visit(
        [this](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, LineCall>)
                line(c.x1, c.y1, c.x2, c.y2, c.color);
            else if constexpr (std::is_same_v<T, ArcCall>)
                circleArc(c.cx, c.cy, c.r, c.start, c.end);
            else if constexpr (std::is_same_v<T, PrintCall>)
                print(c.text);
            else if constexpr (std::is_same_v<T, FillCall>)
                floodFillBorder(c.x, c.y, c.border);
            else if constexpr (std::is_same_v<T, StampCall>)
                stamp(c.name, c.draw);
            else
                drawPlaced(c.name, c.x, c.y, c.draw);
        },
        d.call);
}

void Surface::stamp(const std::string& name, const std::function<void()>& draw) {
    const Settings before = settings();
    ++keepingOff_;
    stampDrawing(name, draw, before);
    --keepingOff_;
    if (keepingOff_ == 0)
        history_.keep({before, StampCall{name, draw}}, !stamps_.contains(name));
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
    if (recording_ || placing_) {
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
    st.index();
}

void Surface::paintStamp(Stamp& st) {
    if ((st.overdrawn & image_.rect()).isEmpty() || st.runs.empty()) {
        st.overdrawn = Rect{};
        return;
    }
    paint([&](Canvas& cv) { st.paintOverdrawn(cv); });
    // Its own pixels are as kept now: only other stamps are overdrawn by them.
    st.overdrawn = Rect{};
}

// A pupil's step moves a figure's pieces: each is painted from its kept blocks instead of drawn
// and filled again.
void Surface::drawPlaced(const std::string& name, double x, double y,
                         const std::function<void(double, double)>& draw) {
    keep(PlacedCall{name, x, y, draw});
    ++keepingOff_;
    // Inside a stamp or another placed drawing its pixels belong to that one.
    const std::optional<Placement> at = recording_ || placing_ ? std::nullopt : placement(x, y);
    const PlacedDrawing* kept = at ? findPlaced(name, *at, x, y) : nullptr;
    if (!at)
        draw(x, y);
    else if (!kept)
        recordPlaced(name, *at, x, y, draw);
    else if (!paintPlaced(*kept, *at, x, y))
        draw(x, y);
    --keepingOff_;
}

// Whole logical points on a ratio of whole eighths give exact device coordinates. Moved by a
// multiple of the modulus, every rounding in the drawing falls the same way: one device pixel
// on a whole ratio, two where a half pixel occurs, as ties round to even.
std::optional<Surface::Placement> Surface::placement(double x, double y) const {
    constexpr double limit = 1 << 20;
    const double eighths = dpr_ * 8;
    if (x != std::floor(x) || y != std::floor(y) || std::abs(x) > limit || std::abs(y) > limit ||
        eighths != std::floor(eighths))
        return {};
    const double modulus = dpr_ == std::floor(dpr_) ? 1 : 2;
    const double dx = x * dpr_, dy = y * dpr_;
    const double ox = std::floor(dx / modulus) * modulus, oy = std::floor(dy / modulus) * modulus;
    return Placement{{static_cast<int>(ox), static_cast<int>(oy)}, dx - ox, dy - oy};
}

bool Surface::startsAs(const PlacedDrawing& d, double x, double y) const {
    const Settings& s = d.before;
    return s.fore == fore_ && s.drawWidth == drawWidth_ && s.fillColor == fillColor_ &&
           s.fillStyle == fillStyle_ && s.fontBold == fontBold_ && s.fontSize == fontSize_ &&
           (!d.readsCurrent || (s.curX == curX_ - x && s.curY == curY_ - y)) &&
           s.fontFamily == fontFamily_;
}

Settings Surface::settingsAbout(double x, double y) const {
    Settings s = settings();
    s.curX -= x;
    s.curY -= y;
    return s;
}

const PlacedDrawing* Surface::findPlaced(const std::string& name, const Placement& at, double x,
                                         double y) const {
    for (const PlacedDrawing& d : placed_)
        if (d.phaseX == at.phaseX && d.phaseY == at.phaseY && d.name == name && startsAs(d, x, y))
            return &d;
    return nullptr;
}

bool Surface::insideEdge(const Rect& device) const {
    return Rect{1, 1, image_.width - 2, image_.height - 2}.contains(device);
}

// Runs cut by the image's edge would miss what the drawing paints beyond it, and a fill there
// would have been bounded by the edge, so only a drawing clear of the edge is painted moved.
bool Surface::paintPlaced(const PlacedDrawing& kept, const Placement& at, double x, double y) {
    const Point o = at.origin;
    if (!insideEdge(kept.bounds.translated(o.x, o.y)))
        return false;
    if (!kept.blocks.empty())
        paint([&](Canvas& cv) {
            cv.movedBlocks(kept.blocks, o.x, o.y, kept.bounds.translated(o.x, o.y));
        });
    const double curX = curX_, curY = curY_;
    apply(kept.after);
    curX_ = kept.setsX ? curX_ + x : curX;
    curY_ = kept.setsY ? curY_ + y : curY;
    return true;
}

void Surface::recordPlaced(const std::string& name, const Placement& at, double x, double y,
                           const std::function<void(double, double)>& draw) {
    // Recorded drawing is written at once, so what was held back goes first.
    writeColumns();
    PlacedDrawing d{name, at.phaseX, at.phaseY, settingsAbout(x, y), {}, {}, {}, {}, {}, {}};
    std::vector<Run>& runs = placedRuns_;
    runs.clear();
    placing_ = &runs;
    placingSpoilt_ = false;
    curUse_ = {};
    draw(x, y);
    placing_ = nullptr;
    d.after = settingsAbout(x, y);
    d.readsCurrent = curUse_.readBefore;
    d.setsX = curUse_.setX;
    d.setsY = curUse_.setY;
    const Rect bounds = boundsOf(runs);
    if (placingSpoilt_ || !insideEdge(bounds))
        return;
    const Point o = at.origin;
    d.bounds = bounds.translated(-o.x, -o.y);
    d.blocks = blocks_.blocksOf(runs, bounds);
    for (Block& b : d.blocks) {
        b.y0 -= o.y;
        b.y1 -= o.y;
        b.x0 -= o.x;
        b.x1 -= o.x;
    }
    // A lesson's pieces in their few places are far fewer; past this the list starts afresh.
    constexpr std::size_t limit = 256;
    if (placed_.size() == limit)
        placed_.clear();
    placed_.push_back(std::move(d));
}

} // namespace raster
