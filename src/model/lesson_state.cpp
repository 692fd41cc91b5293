// Start-up data of the lesson record: the quarter disc's areas.
#include "model/lesson_state.h"

namespace model {

void fillDiscTable(LessonState& s) {
    for (std::size_t j = 0; j < discTableTenths.size(); ++j)
        s.discTable[j] = fromTenths(discTableTenths[j]);
}

} // namespace model
