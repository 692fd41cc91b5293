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
    static constexpr int PictureCount = 3;

    Form1Window(const BakedGlyphSource& glyphs, double ratio);

    // The exports check an id against buttonCount and checkCount first.
    Button& button(window::ButtonId id) override { return buttons_.at(std::size_t(id)); }
    CheckBox& check(window::CheckId id) override { return checks_.at(std::size_t(id)); }
    platform::TextField& combo1() override { return combo1_; }
    platform::TextField& text1() override { return text1_; }
    platform::Pause& pause() override { return pause_; }
    void quit() override;

    Pause& webPause() { return pause_; }
    bool ended() const { return ended_; }
    raster::Picture& picture(int box);
    // Copies what changed on the pictures to their canvases.
    void present();
    // Writes a picture's description if it changed since it was last written.
    void describe(int box);
    // The page fitted itself anew; the pictures move to the nearest baked ratio.
    void setDeviceRatio(double wanted);
    double ratio() const { return kokuban.devicePixelRatio(); }

  protected:
    void setClientWidth(int pixels) override;
    void setClientHeight(int pixels) override;

  private:
    struct Box {
        Box(raster::Picture& p, std::string name, int i)
            : picture(&p), id(std::move(name)), index(i) {}
        raster::Picture* picture;
        std::string id;
        int index;
        raster::Image composed; // where handed over, turned into the canvas's RGBA bytes
        int textVersion = -1;
    };
    void present(Box& b);
    void describe(Box& b);
    void copyToCanvas(Box& b, const raster::Rect& area);
    void sizeCanvas(Box& b);

    const BakedGlyphSource& glyphs_;
    std::vector<Button> buttons_;  // by ButtonId
    std::vector<CheckBox> checks_; // by CheckId
    TextField combo1_, text1_;
    Pause pause_;
    std::array<Box, PictureCount> boxes_;
    int clientWidth_, clientHeight_;
    bool ended_ = false;
};

} // namespace platform::web
