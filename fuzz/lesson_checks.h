// Arbitrary text in the readout and the speed box of a lesson window, then the commands that read
// them: what must still hold afterwards.
#pragma once

#include "commands/form1.h"
#include "support/lesson.h"

#include <QString>

#include <string>
#include <string_view>

namespace fuzzchecks {

// Pauses longer than this would make a run too slow for fuzzing; such a speed is only parsed.
constexpr std::int64_t longestPauseMs = 2;

inline void press(platform::qt::Button& b) {
    b.widget()->click();
}

inline void setBox(platform::qt::CheckBox& c, bool set) {
    if (c.isSet() != set)
        c.widget()->click();
}

inline std::string checkLesson(DesktopLesson& form) {
    const model::LessonState& s = form.state();
    platform::qt::Form1Window& w = form.window();
    if (s.step < 0 || s.step > model::lastStep)
        return "P left its positions";
    if (form.running() || s.stopRequested != 0)
        return "the run did not end";
    if (w.tomeru().enabled() || !w.susumu().enabled() || !w.modoru().enabled() ||
        !w.jidou().enabled() || !w.command1().enabled())
        return "the buttons were not restored after the run";
    if (w.kokubanItems.distanceLabel.visible() != (s.step > 0))
        return "the distance label shows while P is at B, or hides while it is away";
    return {};
}

// The input's first line goes into the readout, the rest into the speed box. 表, 戻す and 出す
// at B read the readout; a short run from x = 14 reads the speed.
inline std::string feedLesson(DesktopLesson& form, std::string_view input) {
    platform::qt::Form1Window& w = form.window();
    const std::size_t cut = std::min(input.find('\n'), input.size());
    const QString readout = QString::fromUtf8(input.data(), qsizetype(cut));
    const std::string_view rest = input.substr(std::min(cut + 1, input.size()));
    const QString speed = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    press(w.command1());
    w.combo1().widget()->setEditText(speed);
    w.text1().widget()->setText(readout);
    setBox(w.check2(), true);
    setBox(w.check3(), true);
    press(w.modoru());
    press(w.susumu());
    w.text1().widget()->setText(readout);
    press(w.modoru());
    // P goes straight to x = 13.5 instead of by 27 steps; the step to x = 14 brings every view
    // up to date, and the run has two steps left.
    form.state().step = 27;
    press(w.susumu());
    if (commands::Form1::pauseMs(w.combo1().text()) <= longestPauseMs)
        press(w.jidou());
    std::string problem = checkLesson(form);
    setBox(w.check2(), false);
    setBox(w.check3(), false);
    return problem;
}

} // namespace fuzzchecks
