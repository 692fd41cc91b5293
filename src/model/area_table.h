// The swept-area function y(x): area of the figure past the gate after each half-centimetre step.
#pragma once

#include "model/lesson_state.h"

namespace model {

// Area that step j (1..10) adds for a piece of the given kind.
Area areaIncrement(const LessonState& s, PieceKind kind, int j);

void buildAreaTable(LessonState& s);

// Area at a whole or half x, read from the table; 0 when x has no entry.
Area areaAt(const LessonState& s, double x);
bool hasEntry(double x);
int entryIndex(double x);

} // namespace model
