// The overlay controls of the blackboard and the table panel, made from the design and put on their
// pictures.
#pragma once

#include "model/lesson_state.h"
#include "raster/overlay.h"
#include "raster/picture.h"

#include <array>
#include <cstddef>
#include <span>

namespace window {

// Label4 has the elements 0 to 6 and 8; there is no element 7.
class Label4 {
  public:
    explicit Label4(std::array<raster::OverlayLabel, 8> items) : items_(std::move(items)) {}
    raster::OverlayLabel& operator[](int i) { return items_[slot(i)]; }
    const raster::OverlayLabel& operator[](int i) const { return items_[slot(i)]; }
    std::span<raster::OverlayLabel> all() { return items_; }

  private:
    static std::size_t slot(int i) { return static_cast<std::size_t>(i < 7 ? i : 7); }
    std::array<raster::OverlayLabel, 8> items_;
};

struct KokubanOverlay {
    // Puts every item on the blackboard's picture at its rank.
    explicit KokubanOverlay(raster::Picture& kokuban);
    KokubanOverlay(const KokubanOverlay&) = delete;
    KokubanOverlay& operator=(const KokubanOverlay&) = delete;

    raster::OverlayShape shape1; // the P dot
    std::array<raster::OverlayLine, 8> line5;
    std::array<raster::OverlayLine, 4> line6;  // square outline
    std::array<raster::OverlayLine, 4> line7;  // half-height piece outline
    std::array<raster::OverlayLine, 3> line8;  // triangle outline
    std::array<raster::OverlayLine, 12> line9; // quarter disc outline
    raster::OverlayLine line1;                 // tray band
    raster::OverlayLine line4;                 // legend underline, element 1
    raster::OverlayLabel label1;               // "点Ｐが動いた距離χ"
    raster::OverlayLabel label2;               // "cm"
    Label4 label4;

    // The tray outline of a piece kind; none for Empty.
    std::span<raster::OverlayLine> trayOutline(model::PieceKind kind);
};

struct HyoOverlay {
    explicit HyoOverlay(raster::Picture& hyo);
    HyoOverlay(const HyoOverlay&) = delete;
    HyoOverlay& operator=(const HyoOverlay&) = delete;

    raster::OverlayLine line2;
    raster::OverlayLine line3;
    raster::OverlayLabel label5; // "χ"
    raster::OverlayLabel label7; // "ｙ"
};

} // namespace window
