// Builds the cumulative area table from the three cells, in exact 1/40 cm² units.
#include "model/area_table.h"

#include <cmath>

namespace model {

namespace {

// A band of the cell's width, cellCm / bandsPerCell high, and the triangle's tip after m steps;
// the units must divide exactly for every step.
static_assert(cellCm * areaUnitsPerCm2 % stepsPerCm == 0);
static_assert(areaUnitsPerCm2 % (2 * stepsPerCm * stepsPerCm) == 0);

Area passedArea(const LessonState& s, const PieceArea& a, int m) {
    switch (a.rule) {
    case PieceArea::Rule::Disc:
        return s.discTable[static_cast<std::size_t>(m)];
    case PieceArea::Rule::Band:
        return m * cellCm * areaUnitsPerCm2 / (stepsPerCm * a.bandsPerCell);
    case PieceArea::Rule::Triangle:
        return m * m * areaUnitsPerCm2 / (2 * stepsPerCm * stepsPerCm);
    case PieceArea::Rule::None:
        break;
    }
    return 0;
}

} // namespace

Area areaIncrement(const LessonState& s, PieceKind kind, int j) {
    const PieceArea& a = pieceAreas[static_cast<std::size_t>(kind)];
    return passedArea(s, a, j) - passedArea(s, a, j - 1);
}

void buildAreaTable(LessonState& s) {
    s.areaTable[0] = 0;
    for (int i = 0; i < cellCount; ++i)
        for (int j = 1; j <= stepsPerCell; ++j) {
            const int k = stepsPerCell * i + j;
            s.areaTable[k] = s.areaTable[k - 1] + areaIncrement(s, s.cells[i], j);
        }
}

bool hasEntry(double x) {
    const double k = stepsPerCm * x;
    return std::isfinite(k) && k >= 0 && k < positionCount && k == std::floor(k);
}

int entryIndex(double x) {
    return hasEntry(x) ? static_cast<int>(stepsPerCm * x) : -1;
}

} // namespace model
