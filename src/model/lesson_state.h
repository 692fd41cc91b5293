// The one record of the lesson: frame corners, point P, the cells, the drag, areas and graph pen.
#pragma once

#include <array>
#include <cstdint>

namespace model {

enum class PieceKind : int { Empty = 0, QuarterDisc = 1, Triangle = 2, HalfSquare = 3, Square = 4 };

// Areas are whole counts of 1/40 cm²: every increment is a tenth or an eighth of a cm²,
// so a sum of them never drifts below its decimal value.
using Area = std::int32_t;
constexpr Area areaUnitsPerCm2 = 40;

constexpr double toCm2(Area a) {
    return static_cast<double>(a) / areaUnitsPerCm2;
}
constexpr Area fromTenths(int tenths) {
    return tenths * (areaUnitsPerCm2 / 10);
}

// Area of the quarter disc that has passed the gate after j half-centimetre steps, in tenths.
constexpr std::array<int, 11> discTableTenths = {0, 8, 21, 38, 57, 78, 100, 124, 148, 173, 198};

constexpr int gateX = 310; // x of the gate AB, and of P at B
constexpr int endX = 40;   // x of P after thirty steps
constexpr int stepPx = 9;  // one step, 0.5 cm
constexpr int pxPerCm = 18;
constexpr int cellPx = 90;
constexpr int stepsPerCell = 10;
constexpr int cellCount = 3;
constexpr int positionCount = 31;
// The graph's origin, x = 0 and y = 0, on the graph panel: where the pen starts.
constexpr int graphOriginX = 35;
constexpr int graphOriginY = 465;

struct LessonState {
    std::array<PieceKind, cellCount> cells{};

    int ax = 310, ay = 180;
    int bx = 310, by = 270;
    int cx = 580, cy = 270;
    int dx = 580;
    std::int16_t dy = 180;

    int px = gateX;
    std::int16_t py = 270;

    std::array<Area, positionCount> areaTable{};
    std::array<Area, 11> discTable{};

    PieceKind dragKind = PieceKind::Empty;
    int dragFrom = 0;
    bool dragFromCell = false; // whether the drag in progress started in a cell

    double penX = graphOriginX;
    std::int16_t penY = graphOriginY;

    std::int16_t stopRequested = 0;
};

void fillDiscTable(LessonState& s);
// The frame's fixed corners and P at B.
void setCorners(LessonState& s);
// The graph's pen back at the origin.
void resetPen(LessonState& s);

} // namespace model
