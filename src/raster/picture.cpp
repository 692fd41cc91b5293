// Composing a picture box: the kept image copied, then the overlay painted bottom-up over it;
// and what it shows in words.
#include "raster/picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace raster {

Picture::Picture(int width, int height, Rgb backColor, const GlyphSource& glyphs, double ratio)
    : surface_(width, height, backColor, glyphs, ratio) {
    surface_.changed = [this] { show(surface_.takeChangedArea()); };
    surface_.cleared = [this] {
        if (!texts_.empty()) {
            texts_.clear();
            ++textVersion_;
        }
    };
    // Nothing of a new picture has been shown.
    show(surface_.takeChangedArea());
}

void Picture::add(OverlayItem& item, int rank) {
    const auto at = std::upper_bound(overlay_.begin(), overlay_.end(), rank,
                                     [](int r, const Ranked& o) { return r < o.rank; });
    overlay_.insert(at, {rank, &item});
    item.owner_ = this;
    item.changed();
}

namespace {

// More rectangles than this cost more to keep apart than composing a little too much.
constexpr std::size_t damageLimit = 8;

long long areaOf(const Rect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.w) * r.h;
}

// What joining two rectangles composes in vain: the part of their union neither covers.
long long waste(const Rect& a, const Rect& b) {
    return areaOf(a | b) - areaOf(a) - areaOf(b) + areaOf(a & b);
}

} // namespace

void Picture::show(const Rect& area) {
    addDamage(area & Rect{0, 0, width(), height()});
}

// Rectangles that join without waste are joined, so a step's many strokes inside what its
// Cls cleared stay one rectangle.
void Picture::addDamage(Rect area) {
    if (area.isEmpty())
        return;
    for (const Rect& d : damage_)
        if (d.contains(area))
            return;
    for (auto it = damage_.begin(); it != damage_.end();) {
        if (waste(*it, area) <= 0) {
            area |= *it;
            damage_.erase(it);
            it = damage_.begin();
        } else {
            ++it;
        }
    }
    if (damage_.size() == damageLimit) {
        const auto cheapest =
            std::min_element(damage_.begin(), damage_.end(), [&area](const Rect& a, const Rect& b) {
                return waste(a, area) < waste(b, area);
            });
        area |= *cheapest;
        damage_.erase(cheapest);
    }
    damage_.push_back(area);
    if (changed)
        changed(area);
}

std::vector<Rect> Picture::takeDamage() {
    return std::exchange(damage_, {});
}

Rect Picture::toDeviceArea(const Rect& area) const {
    const double r = devicePixelRatio();
    const Image& img = surface_.image();
    return Rect::fromCorners(int(std::floor(area.left() * r)), int(std::floor(area.top() * r)),
                             int(std::ceil((area.right() + 1) * r)) - 1,
                             int(std::ceil((area.bottom() + 1) * r)) - 1) &
           img.rect();
}

void Picture::compose(const Rect& area, Image& out) const {
    const Image& img = surface_.image();
    if (out.width != img.width || out.height != img.height || out.ratio != img.ratio)
        out = Image(img.width, img.height, img.ratio);
    const Rect clip = toDeviceArea(area);
    if (clip.isEmpty())
        return;
    for (int y = clip.top(); y <= clip.bottom(); ++y)
        std::copy_n(img.row(y) + clip.left(), clip.w, out.row(y) + clip.left());
    // An item's place as last shown is its bounds, kept: finding them again for every
    // rectangle of every paint would cost more than the painting.
    for (auto it = overlay_.rbegin(); it != overlay_.rend(); ++it)
        if (it->item->shownAt_.intersects(area))
            it->item->paint(out, clip);
}

Image Picture::composed() const {
    Image out;
    compose(Rect{0, 0, width(), height()}, out);
    return out;
}

void Picture::recordText(int key, std::string text) {
    auto& t = texts_[key];
    if (t != text) {
        t = std::move(text);
        ++textVersion_;
    }
}

void Picture::forgetText(int key) {
    if (texts_.erase(key) != 0)
        ++textVersion_;
}

void Picture::setDescription(std::string text) {
    if (description_ != text) {
        description_ = std::move(text);
        ++textVersion_;
    }
}

std::string Picture::recordedText() const {
    std::string all = description_;
    for (const auto& [key, text] : texts_) {
        if (!all.empty())
            all += ", ";
        all += text;
    }
    return all;
}

} // namespace raster
