// Overlay controls: lines, labels and the P dot, shown above a picture's image, never drawn into
// it.
#pragma once

#include "raster/colors.h"
#include "raster/geometry.h"
#include "raster/glyphs.h"
#include "raster/image.h"

#include <string>
#include <vector>

namespace raster {

class Picture;

class OverlayItem {
  public:
    virtual ~OverlayItem() = default;
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Every pixel the item paints lies inside, in the picture's logical pixels.
    virtual Rect bounds() const = 0;
    // Paints the item at the image's ratio, only inside clip (device pixels).
    virtual void paint(PixelRows out, const Rect& clip) const = 0;

  protected:
    // Asks the picture to show the item where it was and where it is now.
    void changed();
    // A position's setter: a change shows the item again.
    void set(double& field, double v);
    Picture* owner() const { return owner_; }

  private:
    friend class Picture;
    Picture* owner_ = nullptr;
    // Its bounds where shown, empty while hidden.
    Rect place() const;
    Rect shownAt_;       // the place when the picture's damage was last taken
    bool moved_ = false; // since then
    bool visible_ = true;
};

// A line control: end points in the picture's pixels, a colour and a width in pixels.
class OverlayLine : public OverlayItem {
  public:
    OverlayLine(Rgb color, int width, double x1, double y1, double x2, double y2,
                bool flatEnds = false);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    Rgb color() const { return color_; }
    int width() const { return width_; }
    // Round ends by default; flat ends stop a level or upright line exactly at its end points.
    bool flatEnds() const { return flatEnds_; }
    // Shows the picture at once.
    void refresh();
    Rect bounds() const override;
    void paint(PixelRows out, const Rect& clip) const override;

  private:
    Rgb color_;
    int width_;
    bool flatEnds_;
    double x1_, y1_, x2_, y2_;
};

struct LabelLook {
    std::string family;
    double points;
    bool bold = false;
    Rgb color = 0xFFFFFF;
    bool opaque = false;
    Rgb back = 0x000000;
};

// A label control: a caption at (left, top); it sizes itself to its caption.
class OverlayLabel : public OverlayItem {
  public:
    OverlayLabel(std::string caption, LabelLook look, double left, double top);
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeft(double v);
    void setTop(double v);
    const std::string& caption() const { return caption_; }
    const LabelLook& look() const { return look_; }
    // The caption's width and height in logical pixels.
    int width() const;
    int height() const;
    Rect bounds() const override;
    void paint(PixelRows out, const Rect& clip) const override;

  private:
    FontKey fontAt(double ratio) const;
    const std::vector<GlyphRun>& runsAt(double ratio) const;
    std::string caption_;
    LabelLook look_;
    double left_, top_;
    // Laid out once per ratio: the layout is the dear part of a label.
    mutable double laidOutAt_ = 0;
    mutable TextMetrics logical_;
    mutable std::vector<GlyphRun> runs_;
    mutable Rect ink_; // the device pixels of runs_, from the top-left of the line box
    mutable bool measured_ = false;
};

// The P dot: a filled circle as wide as the shorter side of its box at (left, top).
class OverlayShape : public OverlayItem {
  public:
    OverlayShape(Rgb color, int width, int height, double left, double top);
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeft(double v);
    void setTop(double v);
    Rgb color() const { return color_; }
    Rect bounds() const override;
    void paint(PixelRows out, const Rect& clip) const override;

  private:
    Rgb color_;
    int width_, height_;
    double left_, top_;
};

// Real positions fall on pixels to the nearest, halves to the even neighbour (283.5 → 284);
// a position far off the picture is held where painting it stays harmless.
int toPixel(double v);

} // namespace raster
