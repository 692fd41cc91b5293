// The swept-area function y(x): area of the figure past the gate after each step.
#pragma once

#include "model/lesson_state.h"

#include <array>

namespace model {

// How a kind's passed area grows as it crosses the gate, one strip of 1/stepsPerCm cm at a time.
struct PieceArea {
    enum class Rule { None, Disc, Band, Triangle } rule;
    int bandsPerCell; // a band's height is cellCm / bandsPerCell
};

// Indexed by PieceKind: the area data of each kind.
inline constexpr std::array<PieceArea, 5> pieceAreas = {{
    {PieceArea::Rule::None, 1},
    {PieceArea::Rule::Disc, 1},     // from the disc's table
    {PieceArea::Rule::Triangle, 1}, // its tip passes first: (x cm)² / 2
    {PieceArea::Rule::Band, 2},     // half the cell's height
    {PieceArea::Rule::Band, 1},
}};

// Area that step j (1..stepsPerCell) adds for a piece of the given kind.
Area areaIncrement(const LessonState& s, PieceKind kind, int j);

void buildAreaTable(LessonState& s);

// Whether x is the distance of one of P's positions, and its index in the table (-1 when not).
bool hasEntry(double x);
int entryIndex(double x);

} // namespace model
