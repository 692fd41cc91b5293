// The sliding figure drawn into the blackboard's image: gate line, pieces, two-tone fill, grid.
#include "blackboard/figure.h"

#include "window/pieces.h"

#include <string>

namespace blackboard {

namespace {

constexpr raster::Rgb passedColor = raster::qbColor(15);
constexpr raster::Rgb insideColor = raster::qbColor(7);
constexpr raster::Rgb gridColor = raster::qbColor(0);
constexpr raster::Rgb unusedFillColor = raster::qbColor(6);
// The pen the grid leaves set, which draws the figure after it.
constexpr int figurePen = 2;

void drawOutline(raster::Surface& board, int L, std::span<const window::Corner> corners) {
    board.line(L + corners[0].u, corners[0].y, L + corners[1].u, corners[1].y);
    for (std::size_t i = 2; i < corners.size(); ++i)
        board.lineTo(L + corners[i].u, corners[i].y);
}

void fillFrom(raster::Surface& board, raster::Rgb color, int L, window::Corner seed) {
    board.setFillColor(color);
    board.floodFillBorder(L + seed.u, seed.y, board.foreColor());
}

// The gate line splits a straddling piece, so each side gets its own fill.
void fillPiece(raster::Surface& board, const window::Piece& p, int L) {
    if (L < window::gateX)
        fillFrom(board, passedColor, L, p.passedSeed);
    if (L + window::cellPx > window::gateX)
        fillFrom(board, insideColor, L, p.insideSeed);
}

void drawPiece(raster::Surface& board, model::PieceKind kind, std::int16_t L) {
    const window::Piece& p = window::piece(kind);
    if (p.outline.empty())
        return;
    // π taken as 3.14: the arc overshoots both straight sides a little and so closes on them.
    if (p.arc)
        board.circleArc(L + window::cellPx, window::baseY, window::cellPx,
                        static_cast<float>(279.46 / 180), static_cast<float>(568.34 / 180));
    drawOutline(board, L, p.outline);
    fillPiece(board, p, L);
}

// A piece's fills are bounded by its own outline, by the gate line where it lies near, and by
// the outline of the piece before it: these make its name, and elsewhere its pixels are the
// same, moved.
std::string placedName(model::PieceKind kind, model::PieceKind before, int L, int pen) {
    const int fromGate = window::gateX - L;
    const bool nearGate = fromGate >= -pen - 1 && fromGate <= window::cellPx + pen + 1;
    const int side = nearGate ? fromGate : fromGate < 0 ? -1000 : 1000;
    return std::to_string(static_cast<int>(kind)) + ' ' + std::to_string(static_cast<int>(before)) +
           ' ' + std::to_string(side);
}

// Under a black pen the grid lies under the pieces and bounds their fills, so each is drawn.
void drawGateAndPieces(const model::LessonState& s, raster::Surface& board, std::int16_t left,
                       bool gridUnder) {
    board.lineBy(window::cornerA.x, window::cornerA.y, 0, window::baseY - window::frameTop);
    // The graph panel leaves the fill style transparent, which would stop every fill.
    board.setFillStyle(raster::FillStyle::Solid);
    board.setFillColor(unusedFillColor);
    model::PieceKind before = model::PieceKind::Empty;
    for (int i = 0; i < model::cellCount; ++i) {
        const model::PieceKind kind = s.cells[static_cast<std::size_t>(i)];
        const auto L = static_cast<std::int16_t>(window::cellLeft(left, i));
        if (gridUnder) {
            drawPiece(board, kind, L);
        } else {
            // Each fill sets its own colour; the one a piece starts from is part of its key.
            board.setFillColor(unusedFillColor);
            board.drawPlaced(placedName(kind, before, L, board.drawWidth()), L, 0,
                             [&board, kind](double x, double) {
                                 drawPiece(board, kind, static_cast<std::int16_t>(x));
                             });
        }
        before = kind;
    }
}

// Squares of 1 cm over the frame's height, from near the board's left edge to CD.
void drawGridLines(raster::Surface& board) {
    constexpr int gridLeft = 22, gridLength = 560;
    constexpr int columns = (window::frameRight - gridLeft) / window::pxPerCm;
    constexpr int rows =
        (window::baseY - window::frameTop) / window::pxPerCm; // the base line has none
    board.setDrawWidth(1);
    for (int i = 0; i < rows; ++i)
        board.lineBy(gridLeft, window::frameTop + window::pxPerCm * i, gridLength, 0, gridColor);
    for (int i = 0; i < columns; ++i)
        board.lineBy(gridLeft + window::pxPerCm * i, window::frameTop, 0,
                     window::baseY - window::frameTop, gridColor);
    board.setDrawWidth(figurePen);
}

} // namespace

void drawFigure(const model::LessonState& s, raster::Surface& board, bool grid, std::int16_t left) {
    board.cls();
    // The grid goes under the gate line: its rows would otherwise cut gaps into the gate,
    // and the grey fill of a straddling piece would leak into its passed part.
    if (grid)
        drawGrid(board);
    drawGateAndPieces(s, board, left, grid);
}

// The grid drawn over the figure covers every pixel of the grid under it, and a fill, bounded
// by the pen's colour, runs over the grid's black as over the board: so, unless the pen is
// black, the grid under the figure changes no pixel and is left out.
void drawFigureUnderGrid(const model::LessonState& s, raster::Surface& board, std::int16_t left) {
    if (board.foreColor() == gridColor) {
        drawFigure(s, board, true, left);
    } else {
        board.cls();
        board.setDrawWidth(figurePen);
        drawGateAndPieces(s, board, left, false);
    }
    drawGrid(board);
}

// The grid never moves and paints only lines, so after its first drawing it is painted from
// its pixels.
void drawGrid(raster::Surface& board) {
    board.drawPlaced("grid", 0, 0, [&board](double, double) { drawGridLines(board); });
}

} // namespace blackboard
