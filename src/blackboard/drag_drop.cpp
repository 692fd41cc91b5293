// Building the figure with the mouse: press on the tray or a cell, drag, release.
#include "blackboard/drag_drop.h"

#include "blackboard/figure.h"
#include "blackboard/pieces.h"
#include "blackboard/tray_outlines.h"
#include "model/numbers.h"

#include <array>
#include <cstddef>
#include <limits>

namespace blackboard {

namespace {

using model::PieceKind;

constexpr double cellLeft(int i) {
    return 310 + 90 * i;
}

bool overTray(double y) {
    return y < 100;
}

bool overCellBand(double y) {
    return 180 < y && y < 270;
}

std::int16_t outlineCoordinate(double v) {
    return static_cast<std::int16_t>(model::roundClamped(v - 35,
                                                         std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
}

// Each zone runs from an outline's home to the next one; the square's stops at x = 580.
void pickFromTray(model::LessonState& s, double x) {
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        if (pieces[k].homeLeft < x && x < pieces[k].zoneRight) {
            s.dragKind = static_cast<PieceKind>(k);
            s.dragFromCell = false;
            return;
        }
    }
}

void pickFromCell(model::LessonState& s, double x) {
    for (int i = 0; i < model::cellCount; ++i) {
        const PieceKind kind = s.cells[static_cast<std::size_t>(i)];
        if (cellLeft(i) < x && x < cellLeft(i) + 90 && kind != PieceKind::Empty) {
            s.dragKind = kind;
            s.dragFrom = i;
            s.dragFromCell = true;
        }
    }
}

void dropIntoCell(model::LessonState& s, double x) {
    for (int i = 0; i < model::cellCount; ++i)
        if (cellLeft(i) <= x && x < cellLeft(i) + 90)
            s.cells[static_cast<std::size_t>(i)] = s.dragKind;
}

// After a change of the cells the lesson starts again from B with the new figure.
void restartWithNewFigure(model::LessonState& s, raster::Surface& board, bool grid,
                          const std::function<void()>& saishoNi) {
    board.setForeColor(raster::qbColor(14));
    saishoNi();
    drawFigure(s, board, grid, 310);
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
    if (y < 150)
        o.line1.refresh();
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
