// What a picture box shows: its surface's image and, above it, its overlay in stacking order.
#pragma once

#include "raster/damage.h"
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
    // The same inside a rectangle of device pixels, into rows seen as the surface's image.
    void composeDevice(const Rect& device, PixelRows out) const;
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
    // and its new place apart, so a small item moving far does not damage all between; of
    // what was drawn only the rows' spans whose pixels changed are given.
    std::vector<Rect> takeDamage();
    // All of the picture is damaged, as when what shows it has lost its pixels.
    void damageAll() { show(Rect{0, 0, width(), height()}); }
    // Called when the image or an item changes where the damage did not yet cover it, so that
    // whoever shows the picture takes the damage.
    std::function<void()> changed;
    // A line's Refresh: whoever shows the picture shows it at once.
    std::function<void()> refreshNow;

  private:
    friend class OverlayItem;
    friend class OverlayLine;
    void show(const Rect& area);
    void showDrawn(const Rect& area);
    void moved(OverlayItem& item);
    Rect toLogicalArea(const Rect& device) const;
    struct Ranked {
        int rank;
        OverlayItem* item;
    };
    Surface surface_;
    std::vector<Ranked> overlay_; // topmost first
    std::string description_;
    std::map<int, std::string> texts_;
    int textVersion_ = 0;
    Damage drawn_, places_;
    std::vector<OverlayItem*> movedItems_; // whose new places are yet to be damaged
    Image kept_; // the surface's pixels as the damage last taken left them
};

} // namespace raster
