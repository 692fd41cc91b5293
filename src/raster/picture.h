// What a picture box shows: its surface's image and, above it, its overlay in stacking order.
#pragma once

#include "raster/overlay.h"
#include "raster/surface.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace raster {

class Picture {
  public:
    // The glyph source must outlive the picture.
    Picture(int width, int height, Rgb backColor, const GlyphSource& glyphs, double ratio = 1.0);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }
    double devicePixelRatio() const { return surface_.devicePixelRatio(); }
    const GlyphSource& glyphs() const { return surface_.glyphs(); }

    // Adds an item that outlives the picture's use of it; a lower rank lies above a higher one.
    void add(OverlayItem& item, int rank);

    // The picture at the surface's ratio, composed into out (the size of the surface's image)
    // inside the logical area: the image's pixels, then the overlay bottom-up.
    void compose(const Rect& area, Image& out) const;
    Image composed() const;
    // The device pixels of a logical area, outward to whole pixels, inside the image.
    Rect toDeviceArea(const Rect& area) const;

    // What the picture shows in words, for a screen reader: texts under keys, read in the
    // order of their keys. The surface's Cls forgets them all, as it wipes what they describe.
    void recordText(int key, std::string text);
    void forgetText(int key);
    std::string recordedText() const;
    // What the picture shows as a whole, read before the recorded texts; kept over a Cls, as
    // what it tells of (the lesson's state) outlives the pixels.
    void setDescription(std::string text);
    // Counts the changes of the recorded texts and the description.
    int recordedTextVersion() const { return textVersion_; }

    // The logical rectangles changed since the last call, which whoever shows the picture
    // composes and copies again, each alone; then forgets them. A changed item gives its old
    // and its new place apart, so a small item moving far does not damage all between.
    std::vector<Rect> takeDamage();
    // Asked with each logical area added to the damage when the image or an item changes;
    // a change inside what is already damaged asks nothing.
    std::function<void(const Rect& area)> changed;
    // A line's Refresh: whoever shows the picture shows it at once.
    std::function<void()> refreshNow;

  private:
    friend class OverlayItem;
    friend class OverlayLine;
    void show(const Rect& area);
    struct Ranked {
        int rank;
        OverlayItem* item;
    };
    void addDamage(Rect area);
    Surface surface_;
    std::vector<Ranked> overlay_; // topmost first
    std::string description_;
    std::map<int, std::string> texts_;
    int textVersion_ = 0;
    std::vector<Rect> damage_;
};

} // namespace raster
