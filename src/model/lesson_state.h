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

// The slide in lesson units: P moves from B in steps of 1/stepsPerCm cm across cells of cellCm.
constexpr int stepsPerCm = 2;
constexpr int cellCm = 5;
constexpr int cellCount = 3;
constexpr int stepsPerCell = cellCm * stepsPerCm;
constexpr int lastStep = cellCount * stepsPerCell; // P at the left end
constexpr int positionCount = lastStep + 1;

constexpr double toCm(int steps) {
    return static_cast<double>(steps) / stepsPerCm;
}

// Area of the quarter disc that has passed the gate after each of its steps, in tenths.
constexpr std::array<int, stepsPerCell + 1> discTableTenths = {0,   8,   21,  38,  57, 78,
                                                               100, 124, 148, 173, 198};

struct LessonState {
    std::array<PieceKind, cellCount> cells{};

    int step = 0; // P's steps from B

    std::array<Area, positionCount> areaTable{};
    std::array<Area, stepsPerCell + 1> discTable{};

    PieceKind dragKind = PieceKind::Empty;
    int dragFrom = 0;
    bool dragFromCell = false; // whether the drag in progress started in a cell

    std::int16_t stopRequested = 0;
};

void fillDiscTable(LessonState& s);

} // namespace model
