// The window's pictures made from the design; its size kept in twips as the lesson sets it.
#include "platform/form1_window.h"

#include "window/form1_design.h"

#include <cmath>

namespace platform {

namespace {

// A picture box's image is its client area, inside the border.
raster::Picture pictureOf(const window::Control& c, const raster::GlyphSource& glyphs,
                          double ratio) {
    return raster::Picture(c.place.width - 2 * window::pictureBorder,
                           c.place.height - 2 * window::pictureBorder, c.back, glyphs, ratio);
}

void setFontOf(raster::Surface& s, const window::Control& c) {
    const window::Font f = c.font;
    if (f.points > 0)
        s.setFont(window::designFamily, f.bold, f.points);
    else
        s.setFont(window::defaultFamily, false, window::defaultPoints);
}

// The pixel under a pointer the platform reports between pixels: at a ratio of 2 a device pixel
// is half a pixel, and its place may come out a hair below the pixel's edge.
double pixelUnder(double logical) {
    return std::floor(logical + 1e-6);
}

} // namespace

Form1Window::Form1Window(const raster::GlyphSource& glyphs, double ratio)
    : kokuban(pictureOf(window::control("kokuban"), glyphs, ratio)),
      hyo(pictureOf(window::control("hyo"), glyphs, ratio)),
      gamen(pictureOf(window::control("gamen"), glyphs, ratio)), kokubanItems(kokuban),
      hyoItems(hyo),
      widthTwips_((window::designClientWidth + window::frameWidth) * window::twipsPerPixel),
      heightTwips_((window::designClientHeight + window::frameHeight) * window::twipsPerPixel) {
    raster::Surface& board = kokuban.surface();
    board.setForeColor(window::control("kokuban").fore);
    board.setDrawWidth(3);
    setFontOf(board, window::control("kokuban"));
    setFontOf(hyo.surface(), window::control("hyo"));
    setFontOf(gamen.surface(), window::control("gamen"));
}

void Form1Window::setWidthTwips(int twips) {
    widthTwips_ = twips;
    setClientWidth(twips / window::twipsPerPixel - window::frameWidth);
}

void Form1Window::setHeightTwips(int twips) {
    heightTwips_ = twips;
    setClientHeight(twips / window::twipsPerPixel - window::frameHeight);
}

void Form1Window::kokubanPointer(Pointer kind, double x, double y) {
    x = pixelUnder(x);
    y = pixelUnder(y);
    if (kind == Pointer::Down) {
        if (x < 0 || y < 0 || x >= kokuban.width() || y >= kokuban.height())
            return;
        if (onKokubanMouseDown)
            onKokubanMouseDown(x, y);
    } else if (const auto& handler = kind == Pointer::Move ? onKokubanMouseMove : onKokubanMouseUp;
               handler) {
        handler(x, y);
    }
}

} // namespace platform
