// Stepping rules of P and the readout " 0.5", " 1.0", ... " 15.0".
#include "model/motion.h"

#include "model/numbers.h"

namespace model {

bool forwardStep(LessonState& s) {
    // At lastStep (3 cells of 10 steps, so 30) the step stays put and false tells susumuClick to
    // skip the redraw.
    if (s.step >= lastStep)
        return false;
    ++s.step;
    return true;
}

bool backwardStep(LessonState& s) {
    if (s.step <= 0)
        return false;
    --s.step;
    return true;
}

double distance(int step) {
    return toCm(step);
}

std::string readoutText(int step) {
    std::string t = numberText(distance(step));
    // Step 1 is 0.5 cm: " .5" loses its first character and becomes " 0.5".
    if (step == 1)
        t = " 0" + t.substr(1);
    if (t.find('.') == std::string::npos)
        t += ".0";
    return t;
}

} // namespace model
