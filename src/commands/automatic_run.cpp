// 自動 and ストップ: repeat 出す with a pause read from 速度 until the end or a stop.
#include "commands/form1.h"
#include "model/numbers.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace commands {

std::int64_t Form1::pauseMs(const std::string& speedText) {
    // Any speed, however typed, gives a pause within the signed 32-bit range.
    return model::roundClamped(model::parseNumber(speedText) * 5, 0,
                               std::numeric_limits<std::int32_t>::max());
}

void Form1::jidouClick() {
    platform::Form1Window& w = *window_;
    if (running_)
        return;
    if (state_.step == model::lastStep)
        showInitialScreen();
    w.susumu().setEnabled(false);
    w.modoru().setEnabled(false);
    w.command1().setEnabled(false);
    // ストップ takes the focus before 自動 loses it, or the focus would skip to the next control
    // and a run started from the keyboard could not be stopped from it.
    w.tomeru().setEnabled(true);
    w.tomeru().setFocus();
    w.jidou().setEnabled(false);
    running_ = true;
    // The speed is parsed again only when its text has changed: a page of text pasted into
    // the box would otherwise be parsed at every step.
    std::optional<std::string> speedText;
    std::int64_t pause = 0;
    while (!w.pause().ended()) {
        if (state_.stopRequested == 1 || state_.step == model::lastStep)
            break;
        susumuClick();
        std::string now = w.combo1().text();
        if (now != speedText) {
            pause = pauseMs(now);
            speedText = std::move(now);
        }
        w.pause().waitMs(pause);
    }
    running_ = false;
    if (w.pause().ended())
        return;
    state_.stopRequested = 0;
    w.susumu().setEnabled(true);
    w.modoru().setEnabled(true);
    w.command1().setEnabled(true);
    w.jidou().setEnabled(true);
    // The focus goes back from ストップ to 自動; a control the pupil moved it to keeps it.
    if (w.tomeru().hasFocus())
        w.jidou().setFocus();
    w.tomeru().setEnabled(false);
}

void Form1::tomeruClick() {
    if (!running_)
        return;
    state_.stopRequested = 1;
    window_->jidou().setEnabled(true);
    // The run ends now, not when the pause in progress would have run out.
    window_->pause().interrupt();
}

} // namespace commands
