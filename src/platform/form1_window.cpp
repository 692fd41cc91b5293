// The window's pictures made from the design; its size kept in twips as the lesson sets it.
#include "platform/form1_window.h"

#include "window/form1_design.h"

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

} // namespace platform
