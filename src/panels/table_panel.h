// The table panel hyo: one column of x and y for each whole centimetre.
#pragma once

#include "model/lesson_state.h"
#include "raster/picture.h"

#include <string>
#include <string_view>

namespace panels {

// readout: the text of the readout, from which x is read.
void printTableColumn(const model::LessonState& s, raster::Picture& table, std::string_view readout,
                      bool erase);

// A number as a screen reader is given it: as printed, without the blank in front.
std::string spoken(double value);

} // namespace panels
