// Building the figure with the mouse: press on the tray or a cell, drag, release.
#include "blackboard/drag_drop.h"

#include "blackboard/figure.h"
#include "blackboard/tray_outlines.h"
#include "model/numbers.h"
#include "window/board.h"
#include "window/pieces.h"

#include <array>
#include <cstddef>
#include <limits>

namespace blackboard {

namespace {

using model::PieceKind;

// The cells as they stand while a figure is built: P at B.
constexpr double cellAtB(int i) {
    return window::cellLeft(window::gateX, i);
}

bool overTray(double y) {
    return y < window::trayBottom;
}

bool overCellBand(double y) {
    return window::frameTop < y && y < window::baseY;
}

std::int16_t outlineCoordinate(double v) {
    return static_cast<std::int16_t>(model::roundClamped(v - 35,
                                                         std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
}

// Each zone runs from an outline's home to the next one; the square's stops at CD.
void pickFromTray(model::LessonState& s, double x) {
    for (std::size_t k = 1; k < window::pieces.size(); ++k) {
        if (window::pieces[k].homeLeft < x && x < window::pieces[k].zoneRight) {
            s.dragKind = static_cast<PieceKind>(k);
            s.dragFromCell = false;
            return;
        }
    }
}

void pickFromCell(model::LessonState& s, double x) {
    for (int i = 0; i < model::cellCount; ++i) {
        const PieceKind kind = s.cells[static_cast<std::size_t>(i)];
        if (cellAtB(i) < x && x < cellAtB(i) + window::cellPx && kind != PieceKind::Empty) {
            s.dragKind = kind;
            s.dragFrom = i;
            s.dragFromCell = true;
        }
    }
}

void dropIntoCell(model::LessonState& s, double x) {
    for (int i = 0; i < model::cellCount; ++i)
        if (cellAtB(i) <= x && x < cellAtB(i) + window::cellPx)
            s.cells[static_cast<std::size_t>(i)] = s.dragKind;
}

// After a change of the cells the lesson starts again from B with the new figure.
void restartWithNewFigure(model::LessonState& s, raster::Surface& board, bool grid,
                          const std::function<void()>& saishoNi) {
    board.setForeColor(raster::qbColor(14));
    saishoNi();
    drawFigure(s, board, grid, window::gateX);
}

bool fromValidCell(const model::LessonState& s) {
    return s.dragFromCell && s.dragFrom >= 0 && s.dragFrom < model::cellCount;
}

} // namespace

void kokubanMouseDown(model::LessonState& s, double x, double y) {
    if (overTray(y))
        pickFromTray(s, x);
    if (overCellBand(y))
        pickFromCell(s, x);
}

void kokubanMouseMove(const model::LessonState& s, window::KokubanOverlay& o, double x, double y) {
    if (s.dragKind == PieceKind::Empty)
        return;
    placeOutline(o, s.dragKind, outlineCoordinate(x), outlineCoordinate(y));
    // Over the tray the outline is shown at once, not at the next idle repaint.
    if (y < window::instantBottom)
        o.trayBand.refresh();
}

void kokubanMouseUp(model::LessonState& s, window::KokubanOverlay& o, raster::Surface& board,
                    bool grid, double x, double y, const std::function<void()>& saishoNi) {
    if (s.dragKind == PieceKind::Empty)
        return;
    homeTrayOutlines(o);
    if (overTray(y)) {
        // A piece taken from the tray and put back changes nothing, so the lesson goes on.
        if (fromValidCell(s)) {
            s.cells[static_cast<std::size_t>(s.dragFrom)] = PieceKind::Empty;
            restartWithNewFigure(s, board, grid, saishoNi);
        }
    }
    if (overCellBand(y)) {
        dropIntoCell(s, x);
        restartWithNewFigure(s, board, grid, saishoNi);
    }
    s.dragKind = PieceKind::Empty;
    s.dragFromCell = false;
}

} // namespace blackboard
