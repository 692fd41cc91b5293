// The line controls that make up the tray outline of a piece kind.
#pragma once

#include "model/lesson_state.h"
#include "platform/form1_window.h"

#include <span>

inline std::span<platform::OverlayLine* const> trayOutline(const platform::Form1Window& w,
                                                           model::PieceKind k) {
    switch (k) {
    case model::PieceKind::QuarterDisc:
        return w.line9;
    case model::PieceKind::Triangle:
        return w.line8;
    case model::PieceKind::HalfSquare:
        return w.line7;
    default:
        return w.line6;
    }
}
