// Form1 binds the controls' events to its handlers and runs the load handler.
#include "commands/form1.h"

#include "blackboard/drag_drop.h"

namespace commands {

Form1::Form1(std::unique_ptr<platform::Form1Window> window) : window_(std::move(window)) {
    bindHandlers();
    load();
}

void Form1::bindHandlers() {
    platform::Form1Window& w = *window_;
    w.command1().onClick([this] { command1Click(); });
    w.susumu().onClick([this] { susumuClick(); });
    w.modoru().onClick([this] { modoruClick(); });
    w.command2().onClick([this] { command2Click(); });
    w.jidou().onClick([this] { jidouClick(); });
    w.tomeru().onClick([this] { tomeruClick(); });
    w.end().onClick([this] { endClick(); });
    w.check1().onClick([this] { check1Click(); });
    w.check2().onClick([this] { check2Click(); });
    w.check3().onClick([this] { check3Click(); });
    w.check4().onClick([this] { check4Click(); });
    w.onKokubanMouseDown = [this](double x, double y) {
        blackboard::kokubanMouseDown(state_, x, y);
    };
    w.onKokubanMouseMove = [this](double x, double y) {
        blackboard::kokubanMouseMove(state_, window_->kokubanItems, x, y);
    };
    w.onKokubanMouseUp = [this](double x, double y) {
        blackboard::kokubanMouseUp(state_, window_->kokubanItems, window_->kokuban.surface(),
                                   window_->check1().isSet(), x, y, [this] { command2Click(); });
    };
    w.onClose = [this] { endClick(); };
}

} // namespace commands
