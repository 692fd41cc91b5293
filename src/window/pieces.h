// The piece kinds: name, outline in a cell, fill seeds, tray outline with the places the design
// gives its lines, tray home and zone.
#pragma once

#include "model/lesson_state.h"
#include "window/board.h"

#include <array>
#include <cstddef>
#include <span>

namespace window {

// An outline corner: x from the cell's left edge, y on the blackboard.
struct Corner {
    int u, y;
};

// A tray outline's line, from the outline's top-left corner.
struct Segment {
    int x1, y1, x2, y2;
};

struct Piece {
    const char* name;
    const char* spoken;              // as a screen reader tells it
    std::span<const Corner> outline; // drawn in this order, each corner joined to the next
    bool arc;                        // the quarter disc's arc is drawn before its sides
    // Where the fill starts in the part that has passed the gate and in the part inside it.
    Corner passedSeed, insideSeed;
    std::span<const Segment> tray; // one segment for each line of the kind's tray outline
    // Where the design puts those lines, on the blackboard, until start-up sends them home.
    std::span<const Segment> designed;
    int homeLeft, homeTop; // where the tray outline lies at rest
    int zoneRight;         // a press in the tray from homeLeft to here picks the kind
};

namespace shapes {

constexpr int midY = (frameTop + baseY) / 2;
constexpr std::array<Corner, 3> discSides = {{{0, baseY}, {cellPx, baseY}, {cellPx, frameTop}}};
constexpr std::array<Corner, 4> triangle = {
    {{0, baseY}, {cellPx, baseY}, {cellPx, frameTop}, {0, baseY}}};
constexpr std::array<Corner, 5> half = {
    {{0, baseY}, {cellPx, baseY}, {cellPx, midY}, {0, midY}, {0, baseY}}};
constexpr std::array<Corner, 5> square = {
    {{0, baseY}, {cellPx, baseY}, {cellPx, frameTop}, {0, frameTop}, {0, baseY}}};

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

// Seeds 5 px inside the left or right side and 2 px above the base line: off every border
// for every left edge pX(k) + cellPx i.
constexpr Corner passedSeed = {5, baseY - 2};
constexpr Corner insideSeed = {cellPx - 5, baseY - 2};

// The design's places of the tray outlines' lines: level rows 8 px apart.
template <std::size_t N>
constexpr std::array<Segment, N> designRows(int x1, int x2, std::array<int, N> ys) {
    std::array<Segment, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {x1, ys[i], x2, ys[i]};
    return out;
}
constexpr auto squareDesigned = designRows<4>(272, 336, {216, 224, 232, 240});
constexpr auto halfDesigned = designRows<4>(352, 408, {216, 224, 232, 240});
constexpr auto triangleDesigned = designRows<3>(424, 488, {216, 224, 232});
constexpr auto discDesigned =
    designRows<12>(512, 560, {208, 216, 224, 232, 240, 248, 256, 264, 272, 280, 296, 304});

} // namespace shapes

// Indexed by PieceKind; Empty has nothing. The tray outlines lie from left to right.
constexpr std::array<Piece, 5> pieces = {{
    {"empty", "空き", {}, false, {}, {}, {}, {}, 0, 0, 0},
    {"quarter disc", "四分円", shapes::discSides, true, shapes::passedSeed, shapes::insideSeed,
     shapes::discTray, shapes::discDesigned, 200, 10, 300},
    {"triangle", "三角形", shapes::triangle, false, shapes::passedSeed, shapes::insideSeed,
     shapes::triangleTray, shapes::triangleDesigned, 300, 10, 400},
    {"half square", "長方形", shapes::half, false, shapes::passedSeed, shapes::insideSeed,
     shapes::halfTray, shapes::halfDesigned, 400, 10, 500},
    {"square", "正方形", shapes::square, false, shapes::passedSeed, shapes::insideSeed,
     shapes::squareTray, shapes::squareDesigned, 500, 10, 580},
}};

constexpr const Piece& piece(model::PieceKind kind) {
    return pieces[static_cast<std::size_t>(kind)];
}

// The lines of every kind's tray outline, kind after kind.
constexpr std::size_t trayLineCount = [] {
    std::size_t n = 0;
    for (const Piece& p : pieces) {
        if (p.designed.size() != p.tray.size())
            throw "a tray outline's line without its place in the design";
        n += p.tray.size();
    }
    return n;
}();

// Where a kind's tray lines start among them all.
constexpr std::size_t firstTrayLine(model::PieceKind kind) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kind); ++k)
        n += pieces[k].tray.size();
    return n;
}

} // namespace window
