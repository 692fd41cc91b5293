// The window Form1 as the lesson sees it: its pictures with their overlays, and what a backend
// provides.
#pragma once

#include "platform/controls.h"
#include "raster/glyphs.h"
#include "raster/picture.h"
#include "window/overlays.h"

#include <functional>

namespace platform {

// The pictures and their overlay controls are plain data, the same in every backend; the
// buttons, boxes, the window's size, the pause and the end are the backend's.
class Form1Window {
  public:
    // The glyph source must outlive the window.
    Form1Window(const raster::GlyphSource& glyphs, double ratio);
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;
    virtual ~Form1Window() = default;

    raster::Picture kokuban;
    raster::Picture hyo;
    raster::Picture gamen;
    window::KokubanOverlay kokubanItems;
    window::HyoOverlay hyoItems;

    virtual Button& command1() = 0; // 初期画面
    virtual Button& end() = 0;      // 終了
    virtual Button& jidou() = 0;    // 自動
    virtual Button& tomeru() = 0;   // ストップ
    virtual Button& susumu() = 0;   // 出す
    virtual Button& modoru() = 0;   // 戻す
    virtual Button& command2() = 0; // 最初に
    virtual CheckBox& check1() = 0; // 方眼
    virtual CheckBox& check2() = 0; // グラフ
    virtual CheckBox& check3() = 0; // 表
    virtual CheckBox& check4() = 0; // distance marker
    virtual TextField& combo1() = 0;
    virtual TextField& text1() = 0;
    virtual Pause& pause() = 0;

    // Outer size in twips; the platform's frame is taken off to give the client area.
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);
    int widthTwips() const { return widthTwips_; }
    int heightTwips() const { return heightTwips_; }

    // Ends the program: no handler runs after the one in progress.
    virtual void quit() = 0;

    // The mouse on the blackboard, with the pointer in the picture's pixels.
    std::function<void(double x, double y)> onKokubanMouseDown, onKokubanMouseMove,
        onKokubanMouseUp;
    // What every backend reports of the pointer on the blackboard, at the place it has in the
    // picture's pixels, fractions and all: the handlers get the pixel under the pointer, and a
    // press on the box's border, outside the picture, is no press on the picture.
    enum class Pointer { Down, Move, Up };
    void kokubanPointer(Pointer kind, double x, double y);
    // The user or the desktop closes the window.
    std::function<void()> onClose;

  protected:
    // The other side keeps what it has, even when the user has resized the window.
    virtual void setClientWidth(int pixels) = 0;
    virtual void setClientHeight(int pixels) = 0;

  private:
    int widthTwips_;
    int heightTwips_;
};

} // namespace platform
