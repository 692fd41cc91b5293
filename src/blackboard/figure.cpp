// The sliding figure drawn into the blackboard's image: gate line, pieces, two-tone fill, grid.
#include "blackboard/figure.h"

#include <array>
#include <span>

namespace blackboard {

namespace {

constexpr platform::Rgb passedColor = platform::qbColor(15);
constexpr platform::Rgb insideColor = platform::qbColor(7);
constexpr platform::Rgb gridColor = platform::qbColor(0);
constexpr platform::Rgb unusedFillColor = platform::qbColor(6);

// Outline corners as x from the cell's left edge and y on the blackboard, in drawing order.
struct Corner {
    int u, y;
};

constexpr std::array<Corner, 4> triangleCorners = {{{0, 270}, {90, 270}, {90, 180}, {0, 270}}};
constexpr std::array<Corner, 5> halfCorners = {
    {{0, 270}, {90, 270}, {90, 225}, {0, 225}, {0, 270}}};
constexpr std::array<Corner, 5> squareCorners = {
    {{0, 270}, {90, 270}, {90, 180}, {0, 180}, {0, 270}}};
constexpr std::array<Corner, 3> discSides = {{{0, 270}, {90, 270}, {90, 180}}};

// Seeds 5 px inside the left or right side and 2 px above the base line: off every border
// for every left edge 310 − 9k + 90i.
constexpr Corner passedSeed = {5, 268};
constexpr Corner insideSeed = {85, 268};

void drawOutline(platform::Surface& board, int L, std::span<const Corner> corners) {
    board.line(L + corners[0].u, corners[0].y, L + corners[1].u, corners[1].y);
    for (std::size_t i = 2; i < corners.size(); ++i)
        board.lineTo(L + corners[i].u, corners[i].y);
}

void fillFrom(platform::Surface& board, platform::Rgb color, int L, Corner seed) {
    board.setFillColor(color);
    board.floodFillBorder(L + seed.u, seed.y, board.foreColor());
}

// The gate line splits a straddling piece, so each side gets its own fill.
void fillPiece(platform::Surface& board, int L) {
    if (L < 310)
        fillFrom(board, passedColor, L, passedSeed);
    if (L > 220)
        fillFrom(board, insideColor, L, insideSeed);
}

void drawPiece(platform::Surface& board, model::PieceKind kind, std::int16_t L) {
    switch (kind) {
    case model::PieceKind::QuarterDisc:
        drawDiscPiece(board, L);
        break;
    case model::PieceKind::Triangle:
        drawTrianglePiece(board, L);
        break;
    case model::PieceKind::HalfSquare:
        drawHalfPiece(board, L);
        break;
    case model::PieceKind::Square:
        drawSquarePiece(board, L);
        break;
    case model::PieceKind::Empty:
        break;
    }
}

} // namespace

void drawFigure(const model::LessonState& s, platform::Form1Window& w, std::int16_t left) {
    platform::Surface& board = w.kokuban->surface();
    board.cls();
    // The grid goes under the gate line: its rows would otherwise cut gaps into the gate,
    // and the grey fill of a straddling piece would leak into its passed part.
    if (w.check1.isSet())
        drawGrid(board);
    board.lineBy(310, 180, 0, 90);
    // The graph panel leaves the fill style transparent, which would stop every fill.
    board.setFillStyle(platform::FillStyle::Solid);
    board.setFillColor(unusedFillColor);
    for (int i = 0; i < model::cellCount; ++i)
        drawPiece(board, s.cells[static_cast<std::size_t>(i)],
                  static_cast<std::int16_t>(left + model::cellPx * i));
}

void drawDiscPiece(platform::Surface& board, std::int16_t L) {
    // π taken as 3.14: the arc overshoots both straight sides a little and so closes on them.
    board.circleArc(L + 90, 270, 90, static_cast<float>(279.46 / 180),
                    static_cast<float>(568.34 / 180));
    drawOutline(board, L, discSides);
    fillPiece(board, L);
}

void drawTrianglePiece(platform::Surface& board, std::int16_t L) {
    drawOutline(board, L, triangleCorners);
    fillPiece(board, L);
}

void drawHalfPiece(platform::Surface& board, std::int16_t L) {
    drawOutline(board, L, halfCorners);
    fillPiece(board, L);
}

void drawSquarePiece(platform::Surface& board, std::int16_t L) {
    drawOutline(board, L, squareCorners);
    fillPiece(board, L);
}

void drawGrid(platform::Surface& board) {
    board.setDrawWidth(1);
    for (int i = 0; i <= 4; ++i)
        board.lineBy(22, 180 + 18 * i, 560, 0, gridColor);
    for (int i = 0; i <= 30; ++i)
        board.lineBy(22 + 18 * i, 180, 0, 90, gridColor);
    board.setDrawWidth(2);
}

} // namespace blackboard
