// Stepping rules of P and the readout " 0.5", " 1.0", ... " 15.0".
#include "model/motion.h"

#include "model/numbers.h"

namespace model {

bool forwardStep(LessonState& s) {
    s.px -= stepPx;
    if (s.px < endX) {
        s.px = endX;
        return false;
    }
    return true;
}

bool backwardStep(LessonState& s) {
    s.px += stepPx;
    if (s.px > gateX) {
        s.px = gateX;
        return false;
    }
    return true;
}

double distance(int px) {
    return static_cast<double>(gateX - px) / pxPerCm;
}

std::string readoutText(int px) {
    std::string t = numberText(distance(px));
    if (px == gateX - stepPx)
        t = " 0" + t.substr(1);
    if (t.find('.') == std::string::npos)
        t += ".0";
    return t;
}

} // namespace model
