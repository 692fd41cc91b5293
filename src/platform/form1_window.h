// The window Form1 as the lesson sees it: its pictures with their overlays, and what a backend
// provides.
#pragma once

#include "platform/controls.h"
#include "raster/glyphs.h"
#include "raster/picture.h"
#include "window/form1_design.h"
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

    // Every button and check box of the design, by its id.
    virtual Button& button(window::ButtonId id) = 0;
    virtual CheckBox& check(window::CheckId id) = 0;
    Button& command1() { return button(window::Command1); } // 初期画面
    Button& end() { return button(window::End); }           // 終了
    Button& jidou() { return button(window::Jidou); }       // 自動
    Button& tomeru() { return button(window::Tomeru); }     // ストップ
    Button& susumu() { return button(window::Susumu); }     // 出す
    Button& modoru() { return button(window::Modoru); }     // 戻す
    Button& command2() { return button(window::Command2); } // 最初に
    CheckBox& check1() { return check(window::Check1); }    // 方眼
    CheckBox& check2() { return check(window::Check2); }    // グラフ
    CheckBox& check3() { return check(window::Check3); }    // 表
    CheckBox& check4() { return check(window::Check4); }    // distance marker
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
