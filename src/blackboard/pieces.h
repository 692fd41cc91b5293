// The piece kinds as the blackboard knows them: outline in a cell, tray outline, tray home and
// zone.
#pragma once

#include "model/lesson_state.h"

#include <array>
#include <cstddef>
#include <span>

namespace blackboard {

// An outline corner: x from the cell's left edge, y on the blackboard.
struct Corner {
    int u, y;
};

// A tray outline's line, from the outline's top-left corner.
struct Segment {
    int x1, y1, x2, y2;
};

struct Piece {
    std::span<const Corner> outline; // drawn in this order, each corner joined to the next
    bool arc;                        // the quarter disc's arc is drawn before its sides
    std::span<const Segment> tray;   // one segment for each line of the kind's tray outline
    int homeLeft, homeTop;           // where the tray outline lies at rest
    int zoneRight;                   // a press in the tray from homeLeft to here picks the kind
};

namespace shapes {

constexpr std::array<Corner, 3> discSides = {{{0, 270}, {90, 270}, {90, 180}}};
constexpr std::array<Corner, 4> triangle = {{{0, 270}, {90, 270}, {90, 180}, {0, 270}}};
constexpr std::array<Corner, 5> half = {{{0, 270}, {90, 270}, {90, 225}, {0, 225}, {0, 270}}};
constexpr std::array<Corner, 5> square = {{{0, 270}, {90, 270}, {90, 180}, {0, 180}, {0, 270}}};

constexpr std::array<Segment, 4> squareTray = {{
    {0, 0, 90, 0},
    {90, 0, 90, 90},
    {90, 90, 0, 90},
    {0, 90, 0, 0},
}};

constexpr std::array<Segment, 4> halfTray = {{
    {0, 45, 90, 45},
    {90, 45, 90, 90},
    {90, 90, 0, 90},
    {0, 90, 0, 45},
}};

constexpr std::array<Segment, 3> triangleTray = {{
    {0, 90, 90, 0},
    {90, 0, 90, 90},
    {90, 90, 0, 90},
}};

// A hand-drawn arc, not the exact circle: it is the shape pupils know from the tray.
constexpr std::array<std::array<int, 2>, 11> discArc = {{
    {0, 90},
    {9, 51},
    {18, 36},
    {27, 26},
    {36, 16},
    {45, 12},
    {54, 8},
    {63, 4},
    {72, 2},
    {81, 1},
    {90, 0},
}};

constexpr std::array<Segment, 12> makeDiscTray() {
    std::array<Segment, 12> out{};
    for (std::size_t k = 0; k + 1 < discArc.size(); ++k)
        out[k] = {discArc[k][0], discArc[k][1], discArc[k + 1][0], discArc[k + 1][1]};
    out[10] = {90, 0, 90, 90};
    out[11] = {90, 90, 0, 90};
    return out;
}

constexpr std::array<Segment, 12> discTray = makeDiscTray();

} // namespace shapes

// Indexed by PieceKind; Empty has nothing.
constexpr std::array<Piece, 5> pieces = {{
    {{}, false, {}, 0, 0, 0},
    {shapes::discSides, true, shapes::discTray, 200, 10, 300},
    {shapes::triangle, false, shapes::triangleTray, 300, 10, 400},
    {shapes::half, false, shapes::halfTray, 400, 10, 500},
    {shapes::square, false, shapes::squareTray, 500, 10, 580},
}};

constexpr const Piece& piece(model::PieceKind kind) {
    return pieces[static_cast<std::size_t>(kind)];
}

} // namespace blackboard
