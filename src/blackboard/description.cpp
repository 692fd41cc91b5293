// The board told as its cells from left to right and the distance P has moved.
#include "blackboard/description.h"

#include "model/motion.h"
#include "model/numbers.h"
#include "window/pieces.h"

#include <string>

namespace blackboard {

void describeBoard(const model::LessonState& s, raster::Picture& kokuban) {
    std::string text;
    for (std::size_t i = 0; i < s.cells.size(); ++i)
        text += "ます" + std::to_string(i + 1) + " " + window::piece(s.cells[i]).spoken + "、";
    std::string x = model::numberText(model::distance(s.step));
    if (!x.empty() && x.front() == ' ')
        x.erase(0, 1);
    kokuban.setDescription(text + "距離 x " + x + " cm");
}

} // namespace blackboard
