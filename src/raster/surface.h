// A drawing surface: a kept image of device pixels with the drawing settings of a picture box.
#pragma once

#include "raster/blocks.h"
#include "raster/border_fill.h"
#include "raster/canvas.h"
#include "raster/colors.h"
#include "raster/geometry.h"
#include "raster/glyph_cache.h"
#include "raster/glyphs.h"
#include "raster/history.h"
#include "raster/image.h"
#include "raster/pen.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raster {

// All coordinates are logical pixels (origin top-left, y down). The image is kept at
// devicePixelRatio() device pixels per logical pixel; every operation, fill seeds included,
// goes through toDevice(), so callers never see the ratio. Nothing is antialiased: every
// pixel drawn has exactly the colour asked for.
class Surface {
  public:
    // What pixel() gives for a point outside the image, like Point's -1.
    static constexpr Rgb noPixel = 0xFFFFFFFF;

    // The glyph source must outlive the surface.
    Surface(int width, int height, Rgb backColor, const GlyphSource& glyphs,
            double devicePixelRatio = 1.0);

    int width() const { return width_; }
    int height() const { return height_; }
    double devicePixelRatio() const { return dpr_; }
    // Reallocates the image at the new ratio and clears it.
    void setDevicePixelRatio(double dpr);
    // Moves the image to the new ratio keeping its picture: what was drawn since the last Cls
    // is drawn again at the new ratio, so it is as crisp as if drawn there from the start.
    void rescale(double dpr);
    // How many drawing calls a new ratio would draw again.
    std::size_t keptCalls() const { return history_.size(); }

    Rgb backColor() const { return back_; }
    Rgb foreColor() const { return fore_; }
    void setForeColor(Rgb c) { fore_ = c; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w; }
    Rgb fillColor() const { return fillColor_; }
    void setFillColor(Rgb c) { fillColor_ = c; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle s) { fillStyle_ = s; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double points) { fontSize_ = points; }
    // Family and weight of printed text; its size is fontSize().
    void setFont(const std::string& family, bool bold, double points);
    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setCurrentX(double x) {
        curX_ = x;
        curUse_.setX = true;
    }
    void setCurrentY(double y) {
        curY_ = y;
        curUse_.setY = true;
    }

    // Cls: the whole image in the back colour, current point (0, 0); then cleared is called,
    // since whatever described the image no longer does.
    void cls();
    std::function<void()> cleared;
    // Line from (x1, y1) to (x2, y2); the current point ends at the end point. The pen is
    // round, drawWidth() wide; a line and the same line reversed cover the same pixels.
    void line(double x1, double y1, double x2, double y2, std::optional<Rgb> color = {});
    // Line from (x1, y1) to (x1 + dx, y1 + dy).
    void lineBy(double x1, double y1, double dx, double dy, std::optional<Rgb> color = {});
    // Line from the current point to (x2, y2).
    void lineTo(double x2, double y2, std::optional<Rgb> color = {});
    // Arc counter-clockwise as seen on screen from start to end (radians from the +x axis),
    // in the fore colour at the pen width; never filled. Equal angles give the whole circle.
    void circleArc(double cx, double cy, double r, float start, float end);
    // The glyphs of a UTF-8 text, top-left of its line box at the current point, in the
    // fore colour; then the current point moves to the start of the next line (x = 0).
    void print(std::string_view utf8);
    // Height of a printed line in logical pixels at the present font and size.
    int lineHeight() const;
    // From the seed, paints with the fill colour every 4-connected pixel whose colour is not
    // the border colour; nothing while the fill style is transparent, nothing from a seed on
    // the border or outside the image.
    void floodFillBorder(double x, double y, Rgb border);

    // Draws what draw draws (lines, arcs and prints) and keeps those pixels. Called again under
    // the same name with the same settings, it paints only the kept pixels that other drawing
    // has touched since, which leaves the image exactly as drawing it all again would, and
    // the settings as draw left them.
    void stamp(const std::string& name, const std::function<void()>& draw);

    // Draws what draw draws about the point (x, y), which it is given, and keeps the pixels it
    // painted under name and the settings it starts from. Drawn again under that name about
    // another point, it paints those pixels moved there where that gives the same pixels as
    // drawing: whole logical points on a ratio of whole eighths, moved by whole device pixels
    // that keep every rounding tie as it was, and nothing cut by the image's edge. So draw
    // must use whole logical pixels about its point, must not Cls, and name must tell all
    // else its pixels depend on, such as the lines under it that bound its fills. The current
    // point it starts from is part of the key only where it reads it.
    void drawPlaced(const std::string& name, double x, double y,
                    const std::function<void(double, double)>& draw);

    // Colour of a logical pixel (its top-left device pixel); noPixel outside the image.
    Rgb pixel(int x, int y) const;
    const Image& image() const;
    Point toDevice(double x, double y) const;
    const GlyphSource& glyphs() const { return glyphs_; }

    // Called after every change of the image, so that what shows it can repaint.
    std::function<void()> changed;
    // The logical rectangle changed since the last call, and forgets it.
    Rect takeChangedArea();

    // The same pen and text on another image, for what is shown above a surface: strokes of
    // the round pen and glyph runs, clipped, each giving the device pixels it painted.
    static Rect strokeOnto(PixelRows img, const Rect& clip, Point a, Point b, int diameter,
                           Rgb color);
    static Rect runsOnto(PixelRows img, const Rect& clip, const std::vector<GlyphRun>& runs,
                         Point at, Rgb color);
    static int penDiameterAt(double width, double dpr);
    static Point toDeviceAt(double x, double y, double dpr);

  private:
    template <class Painting> void paint(Painting&& painting);
    // Keeps a drawing call for a new ratio; calls inside a stamp's drawing belong to it.
    void keep(Call call, bool readsImage = false);
    void drawAgain(const Drawn& d);
    void stampDrawing(const std::string& name, const std::function<void()>& draw,
                      const Settings& before);
    void reallocate(double dpr);
    void clearPixels();
    // Writes the held-back columns; every look at the image and every drawing that may cross
    // them comes after it.
    void writeColumns() const;
    Settings settings() const;
    void apply(const Settings& s);
    void paintStamp(Stamp& st);
    struct Placement {
        Point origin;
        double phaseX, phaseY;
    };
    std::optional<Placement> placement(double x, double y) const;
    bool startsAs(const PlacedDrawing& d, double x, double y) const;
    Settings settingsAbout(double x, double y) const;
    const PlacedDrawing* findPlaced(const std::string& name, const Placement& at, double x,
                                    double y) const;
    // Clear of the image's outermost pixels, so nothing of it was cut.
    bool insideEdge(const Rect& device) const;
    bool paintPlaced(const PlacedDrawing& kept, const Placement& at, double x, double y);
    void recordPlaced(const std::string& name, const Placement& at, double x, double y,
                      const std::function<void(double, double)>& draw);
    // Every change to the image reports the device rectangle it changed.
    void noteChange(const Rect& r);
    void notify();
    FontKey printFontKey(double scale) const;
    const std::vector<GlyphRun>& glyphRuns(const FontKey& key, std::string_view utf8) const;
    int penDiameter() const;

    int width_, height_;
    double dpr_;
    const GlyphSource& glyphs_;
    mutable Image image_; // written on a look, when columns are held back
    Rgb back_;
    Rgb fore_ = 0x000000;
    int drawWidth_ = 1;
    Rgb fillColor_ = 0x000000;
    FillStyle fillStyle_ = FillStyle::Transparent;
    std::string fontFamily_;
    bool fontBold_ = false;
    double fontSize_ = 8;
    double curX_ = 0, curY_ = 0;
    mutable GlyphCache glyphCache_;
    mutable std::map<FontKey, int> lineHeights_;
    Rect changedSinceCls_;   // device pixels that may differ from the back colour
    Rect changedSinceShown_; // device pixels changed since takeChangedArea()
    std::map<std::string, Stamp, std::less<>> stamps_;
    Stamp* recording_ = nullptr;
    std::vector<PlacedDrawing> placed_;
    std::vector<Run>* placing_ = nullptr; // the runs of the placed drawing being made
    std::vector<Run> placedRuns_;         // kept, so that their memory is reused
    bool placingSpoilt_ = false;          // by a Cls inside it
    // Which coordinates of the current point drawing has set since a placed drawing began, and
    // whether it read one it had not set.
    struct CurrentUse {
        bool setX = false, setY = false, readBefore = false;
    } curUse_;
    void readCurrent() {
        curUse_.readBefore = curUse_.readBefore || !curUse_.setX || !curUse_.setY;
    }
    mutable HeldColumns columns_;
    BorderFill fill_;
    BlockFinder blocks_;
    RingCache rings_;
    History history_;
    int keepingOff_ = 0; // inside a stamp's drawing, or drawing again
};

// The one way drawing reaches the image: what is painted is recorded for the stamp or the placed
// drawing being made, held-back columns are written first where it crosses them, and the change
// is reported.
template <class Painting> void Surface::paint(Painting&& painting) {
    Canvas cv(image_.rows(), image_.rect(), recording_ ? &recording_->runs : placing_, &columns_);
    painting(cv);
    noteChange(cv.changed());
    notify();
}

} // namespace raster
