// Form1 in the browser: the design's controls as page elements, the pictures on canvases.
#pragma once

#include "platform/form1_window.h"
#include "platform/web/controls.h"
#include "platform/web/glyph_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

class Form1Window : public platform::Form1Window {
  public:
    // Index order of the exports' arguments.
    enum ButtonIndex { Command1, End, Jidou, Tomeru, Susumu, Modoru, Command2, ButtonCount };
    static constexpr int CheckCount = 4;
    static constexpr int PictureCount = 3;

    Form1Window(const BakedGlyphSource& glyphs, double ratio);

    platform::Button& command1() override { return buttons_[Command1]; }
    platform::Button& end() override { return buttons_[End]; }
    platform::Button& jidou() override { return buttons_[Jidou]; }
    platform::Button& tomeru() override { return buttons_[Tomeru]; }
    platform::Button& susumu() override { return buttons_[Susumu]; }
    platform::Button& modoru() override { return buttons_[Modoru]; }
    platform::Button& command2() override { return buttons_[Command2]; }
    platform::CheckBox& check1() override { return checks_[0]; }
    platform::CheckBox& check2() override { return checks_[1]; }
    platform::CheckBox& check3() override { return checks_[2]; }
    platform::CheckBox& check4() override { return checks_[3]; }
    platform::TextField& combo1() override { return combo1_; }
    platform::TextField& text1() override { return text1_; }
    platform::Pause& pause() override { return pause_; }
    void quit() override;

    // i within 0 to ButtonCount − 1, CheckCount − 1, PictureCount − 1: the exports check it.
    Button& button(int i) { return buttons_.at(static_cast<std::size_t>(i)); }
    CheckBox& check(int i) { return checks_.at(static_cast<std::size_t>(i)); }
    Pause& webPause() { return pause_; }
    bool ended() const { return ended_; }
    raster::Picture& picture(int box);
    // Copies what changed on the pictures to their canvases.
    void present();
    // The page fitted itself anew; the pictures move to the nearest baked ratio.
    void setDeviceRatio(double wanted);
    double ratio() const { return kokuban.devicePixelRatio(); }

  protected:
    void setClientWidth(int pixels) override;
    void setClientHeight(int pixels) override;

  private:
    struct Box {
        Box(raster::Picture& p, std::string name) : picture(&p), id(std::move(name)) {}
        raster::Picture* picture;
        std::string id;
        raster::Image composed;
        std::vector<std::uint32_t> rgba; // the canvas's RGBA bytes
        int textVersion = -1;
    };
    void present(Box& b);
    void copyToCanvas(Box& b, const raster::Rect& area);
    void sizeCanvas(Box& b);

    const BakedGlyphSource& glyphs_;
    std::array<Button, ButtonCount> buttons_;
    std::array<CheckBox, CheckCount> checks_;
    TextField combo1_, text1_;
    Pause pause_;
    std::array<Box, PictureCount> boxes_;
    int clientWidth_, clientHeight_;
    bool ended_ = false;
};

} // namespace platform::web
