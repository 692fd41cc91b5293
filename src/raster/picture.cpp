// Composing a picture box: the kept image copied, then the overlay painted bottom-up over it;
// and what it shows in words.
#include "raster/picture.h"

#include "raster/damage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace raster {

Picture::Picture(int width, int height, Rgb backColor, const GlyphSource& glyphs, double ratio)
    : surface_(width, height, backColor, glyphs, ratio) {
    surface_.changed = [this] { showDrawn(surface_.takeChangedArea()); };
    surface_.cleared = [this] {
        if (!texts_.empty()) {
            texts_.clear();
            ++textVersion_;
        }
    };
    // Nothing of a new picture has been shown.
    surface_.takeChangedArea();
    damageAll();
}

void Picture::add(OverlayItem& item, int rank) {
    const auto at = std::upper_bound(overlay_.begin(), overlay_.end(), rank,
                                     [](int r, const Ranked& o) { return r < o.rank; });
    overlay_.insert(at, {rank, &item});
    item.owner_ = this;
    item.changed();
}

void Picture::show(const Rect& area) {
    if (places_.add(area & Rect{0, 0, width(), height()}) && changed)
        changed();
}

void Picture::showDrawn(const Rect& area) {
    if (drawn_.add(area & Rect{0, 0, width(), height()}) && changed)
        changed();
}

void Picture::moved(OverlayItem& item) {
    movedItems_.push_back(&item);
    show(item.shownAt_);
    if (changed)
        changed();
}

// What was drawn over is compared with the pixels last taken: a step draws its whole figure
// again, but only its edges change. Moved items are shown at their places whatever the pixels.
std::vector<Rect> Picture::takeDamage() {
    for (OverlayItem* item : movedItems_) {
        item->shownAt_ = item->place();
        item->moved_ = false;
        places_.add(item->shownAt_ & Rect{0, 0, width(), height()});
    }
    movedItems_.clear();
    Damage all;
    for (const Rect& r : places_.take())
        all.add(r);
    const std::vector<Rect> drawn = drawn_.take();
    const Image& img = surface_.image();
    if (kept_.width != img.width || kept_.height != img.height || kept_.ratio != img.ratio) {
        kept_ = img;
        all.add(Rect{0, 0, width(), height()});
        return all.take();
    }
    std::vector<Rect> bands;
    for (const Rect& r : drawn)
        addChangedBands(img, kept_, toDeviceArea(r), bands);
    for (const Rect& b : bands)
        all.add(toLogicalArea(b));
    return all.take();
}

Rect Picture::toLogicalArea(const Rect& device) const {
    const double r = devicePixelRatio();
    return Rect::fromCorners(int(std::floor(device.left() / r)), int(std::floor(device.top() / r)),
                             int(std::ceil((device.right() + 1) / r)) - 1,
                             int(std::ceil((device.bottom() + 1) / r)) - 1);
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
    composeDevice(toDeviceArea(area), out.rows());
}

void Picture::composeDevice(const Rect& device, PixelRows out) const {
    const Image& img = surface_.image();
    const Rect clip = device & img.rect();
    if (clip.isEmpty())
        return;
    for (int y = clip.top(); y <= clip.bottom(); ++y)
        std::copy_n(img.row(y) + clip.left(), clip.w, out.row(y) + clip.left());
    // An item's place is kept while it does not move: finding its bounds again for every
    // rectangle of every paint would cost more than the painting. The logical pixels that
    // touch the device rectangle hold every item that can reach into it.
    const Rect area = toLogicalArea(clip);
    for (auto it = overlay_.rbegin(); it != overlay_.rend(); ++it) {
        const OverlayItem& item = *it->item;
        if ((item.moved_ ? item.place() : item.shownAt_).intersects(area))
            item.paint(out, clip);
    }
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
