// The overlay controls of the blackboard and the table panel, made from the design and put on their
// pictures.
#pragma once

#include "model/lesson_state.h"
#include "raster/overlay.h"
#include "raster/picture.h"
#include "window/pieces.h"

#include <array>
#include <cstddef>
#include <span>

namespace window {

struct KokubanOverlay {
    // Puts every item on the blackboard's picture at its rank.
    explicit KokubanOverlay(raster::Picture& kokuban);
    KokubanOverlay(const KokubanOverlay&) = delete;
    KokubanOverlay& operator=(const KokubanOverlay&) = delete;

    raster::OverlayShape pDot;
    raster::OverlayLine baseLine; // from the board's left edge through B to C
    raster::OverlayLine sideCD, sideDA, gate;
    raster::OverlayLine distanceMarker; // from B to P, in red
    std::array<raster::OverlayLine, 3> gateBracket;
    // The tray outlines' lines, kind after kind as the piece table has them.
    std::array<raster::OverlayLine, trayLineCount> trayOutlines;
    raster::OverlayLine trayBand;
    raster::OverlayLine legendUnderline;
    raster::OverlayLabel legend;     // "点Ｐが動いた距離χ"
    raster::OverlayLabel legendUnit; // "cm"
    raster::OverlayLabel labelA, labelB, labelC, labelD;
    raster::OverlayLabel lengthLabel;   // "１５cm" under the frame
    raster::OverlayLabel heightLabel;   // "５cm" beside CD
    raster::OverlayLabel distanceLabel; // "χcm" under the distance marker
    raster::OverlayLabel pLabel;

    // The lines of a kind's tray outline; none for Empty.
    std::span<raster::OverlayLine> trayLines(model::PieceKind kind) {
        return std::span(trayOutlines).subspan(firstTrayLine(kind), piece(kind).tray.size());
    }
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
