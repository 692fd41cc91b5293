// Form1 binds the controls' events to its handlers and runs the load handler.
#include "commands/form1.h"

#include "blackboard/drag_drop.h"
#include "window/form1_design.h"

#include <iterator>
#include <utility>

namespace commands {

namespace {

using Handler = void (Form1::*)();

// The handler of each button and check box, by its id.
constexpr std::pair<window::ButtonId, Handler> buttonHandlers[] = {
    {window::Command1, &Form1::command1Click}, {window::End, &Form1::endClick},
    {window::Jidou, &Form1::jidouClick},       {window::Tomeru, &Form1::tomeruClick},
    {window::Susumu, &Form1::susumuClick},     {window::Modoru, &Form1::modoruClick},
    {window::Command2, &Form1::command2Click}};
constexpr std::pair<window::CheckId, Handler> checkHandlers[] = {
    {window::Check1, &Form1::check1Click},
    {window::Check2, &Form1::check2Click},
    {window::Check3, &Form1::check3Click},
    {window::Check4, &Form1::check4Click}};
// Only the counts are compared, so a control added without a handler stops the build, but an id
// listed twice in place of another does not.
static_assert(std::size(buttonHandlers) == window::buttonCount &&
              std::size(checkHandlers) == window::checkCount);

} // namespace

// The handlers are bound before load() sets up the controls. Each one captures this, so the object
// must stay at its address while the window can still raise events.
Form1::Form1(std::unique_ptr<platform::Form1Window> window) : window_(std::move(window)) {
    bindHandlers();
    load();
}

void Form1::bindHandlers() {
    platform::Form1Window& w = *window_;
    // The lambda copies the member pointer into h, because binding is gone once the loop ends.
    for (const auto& binding : buttonHandlers)
        w.button(binding.first).onClick([this, h = binding.second] { (this->*h)(); });
    for (const auto& binding : checkHandlers)
        w.check(binding.first).onClick([this, h = binding.second] { (this->*h)(); });
    w.onKokubanMouseDown = [this](double x, double y) {
        blackboard::kokubanMouseDown(state_, x, y);
    };
    w.onKokubanMouseMove = [this](double x, double y) {
        blackboard::kokubanMouseMove(state_, window_->kokubanItems, x, y);
    };
    // The release also gets a callback to 最初に, through which the drop code can send P back to B
    // and have the views redrawn.
    w.onKokubanMouseUp = [this](double x, double y) {
        blackboard::kokubanMouseUp(state_, window_->kokubanItems, window_->kokuban.surface(),
                                   window_->check1().isSet(), x, y, [this] { command2Click(); });
    };
    // Closing the window takes the same path as 終了, so an automatic run in progress ends too.
    w.onClose = [this] { endClick(); };
}

} // namespace commands
