// Building the figure with the mouse: press on the tray or a cell, drag, release.
#include "blackboard/drag_drop.h"

#include "blackboard/figure.h"
#include "blackboard/tray_outlines.h"
#include "model/numbers.h"

#include <array>
#include <cstddef>
#include <limits>

namespace blackboard {

namespace {

using model::PieceKind;

struct TrayZone {
    double left, right;
    PieceKind kind;
};

// Each zone runs from an outline's left edge to the next one; the square's stops at x = 580.
constexpr std::array<TrayZone, 4> trayZones = {{
    {200, 300, PieceKind::QuarterDisc},
    {300, 400, PieceKind::Triangle},
    {400, 500, PieceKind::HalfSquare},
    {500, 580, PieceKind::Square},
}};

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

void pickFromTray(model::LessonState& s, double x) {
    for (const TrayZone& zone : trayZones) {
        if (zone.left < x && x < zone.right) {
            s.dragKind = zone.kind;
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
void restartWithNewFigure(model::LessonState& s, platform::Form1Window& w,
                          const std::function<void()>& saishoNi) {
    w.kokuban->surface().setForeColor(platform::qbColor(14));
    saishoNi();
    drawFigure(s, w, 310);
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

void kokubanMouseMove(const model::LessonState& s, platform::Form1Window& w, double x, double y) {
    const std::int16_t l = outlineCoordinate(x);
    const std::int16_t t = outlineCoordinate(y);
    switch (s.dragKind) {
    case PieceKind::Empty:
        return;
    case PieceKind::QuarterDisc:
        placeDiscOutline(w, l, t);
        break;
    case PieceKind::Triangle:
        placeTriangleOutline(w, l, t);
        break;
    case PieceKind::HalfSquare:
        placeHalfOutline(w, l, t);
        break;
    case PieceKind::Square:
        placeSquareOutline(w, l, t);
        break;
    }
    // Over the tray the outline is shown at once, not at the next idle repaint.
    if (y < 150)
        w.line1->refresh();
}

void kokubanMouseUp(model::LessonState& s, platform::Form1Window& w, double x, double y,
                    const std::function<void()>& saishoNi) {
    if (s.dragKind == PieceKind::Empty)
        return;
    homeTrayOutlines(w);
    if (overTray(y)) {
        // A piece taken from the tray and put back changes nothing, so the lesson goes on.
        if (fromValidCell(s)) {
            s.cells[static_cast<std::size_t>(s.dragFrom)] = PieceKind::Empty;
            restartWithNewFigure(s, w, saishoNi);
        }
    }
    if (overCellBand(y)) {
        dropIntoCell(s, x);
        restartWithNewFigure(s, w, saishoNi);
    }
    s.dragKind = PieceKind::Empty;
    s.dragFromCell = false;
}

} // namespace blackboard
