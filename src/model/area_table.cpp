// Builds the cumulative area table from the three cells, in exact 1/40 cm² units.
#include "model/area_table.h"

#include <cmath>

namespace model {

Area areaIncrement(const LessonState& s, PieceKind kind, int j) {
    switch (kind) {
    case PieceKind::QuarterDisc:
        return s.discTable[j] - s.discTable[j - 1];
    case PieceKind::Triangle:
        return (2 * j - 1) * areaUnitsPerCm2 / 8; // (2j − 1)/8 cm²
    case PieceKind::HalfSquare:
        return 50; // 1.25 cm²
    case PieceKind::Square:
        return 100; // 2.5 cm²
    case PieceKind::Empty:
        break;
    }
    return 0;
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
    const double k = 2 * x;
    return std::isfinite(k) && k >= 0 && k < positionCount && k == std::floor(k);
}

int entryIndex(double x) {
    return hasEntry(x) ? static_cast<int>(2 * x) : -1;
}

} // namespace model
