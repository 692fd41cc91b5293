// The swept-area function y(x): area of the figure past the gate after each half-centimetre step.
#pragma once

#include "model/lesson_state.h"

namespace model {

// Area that step j (1..10) adds for a piece of the given kind.
Area areaIncrement(const LessonState& s, PieceKind kind, int j);

void buildAreaTable(LessonState& s);

// Whether x is a whole or half x of the slide, and its index in the table (-1 when not).
bool hasEntry(double x);
int entryIndex(double x);

} // namespace model
