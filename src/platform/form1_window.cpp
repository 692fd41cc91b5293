// The window's pictures made from the design; its size kept in twips as the lesson sets it.
#include "platform/form1_window.h"

#include "window/form1_design.h"

namespace platform {

namespace {

// A picture box's image is its client area, inside the border.
raster::Picture pictureOf(std::string_view name, const raster::GlyphSource& glyphs, double ratio) {
    const window::Control& c = window::control(name);
    return raster::Picture(c.place.width - 2 * window::pictureBorder,
                           c.place.height - 2 * window::pictureBorder, c.back, glyphs, ratio);
}

void setFontOf(raster::Surface& s, std::string_view name) {
    const window::Font f = window::control(name).font;
    if (f.points > 0)
        s.setFont(window::designFamily, f.bold, f.points);
    else
        s.setFont(window::defaultFamily, false, window::defaultPoints);
}

} // namespace

Form1Window::Form1Window(const raster::GlyphSource& glyphs, double ratio)
    : kokuban(pictureOf("kokuban", glyphs, ratio)), hyo(pictureOf("hyo", glyphs, ratio)),
      gamen(pictureOf("gamen", glyphs, ratio)), kokubanItems(kokuban), hyoItems(hyo),
      widthTwips_((window::designClientWidth + window::frameWidth) * window::twipsPerPixel),
      heightTwips_((window::designClientHeight + window::frameHeight) * window::twipsPerPixel) {
    raster::Surface& board = kokuban.surface();
    board.setForeColor(window::control("kokuban").fore);
    board.setDrawWidth(3);
    for (auto [surface, name] : {std::pair{&board, "kokuban"}, std::pair{&hyo.surface(), "hyo"},
                                 std::pair{&gamen.surface(), "gamen"}})
        setFontOf(*surface, name);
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
