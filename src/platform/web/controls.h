// The window's controls as DOM elements of the page, and the run's pause under Asyncify.
#pragma once

#include "platform/controls.h"

#include <functional>
#include <string>

namespace platform::web {

class Button : public platform::Button {
  public:
    explicit Button(std::string id) : id_(std::move(id)) {}
    bool enabled() const override { return enabled_; }
    void setEnabled(bool e) override;
    void setFocus() override;
    bool hasFocus() const override;
    void onClick(std::function<void()> handler) override { click_ = std::move(handler); }
    // The page's click; a disabled button takes none.
    void click();

  private:
    std::string id_;
    bool enabled_ = true;
    std::function<void()> click_;
};

class CheckBox : public platform::CheckBox {
  public:
    CheckBox(std::string id, int value) : id_(std::move(id)), value_(value) {}
    int value() const override { return value_; }
    void setValue(int v) override;
    void onClick(std::function<void()> handler) override { click_ = std::move(handler); }
    // The page's toggle, after the box has changed.
    void toggled(bool checked);

  private:
    std::string id_;
    int value_;
    std::function<void()> click_;
};

// Read from the element again whenever the pupil has edited it since the last read.
class TextField : public platform::TextField {
  public:
    explicit TextField(std::string id) : id_(std::move(id)) {}
    std::string text() const override;
    void setText(std::string_view t) override;

  private:
    std::string id_;
    mutable std::string text_;
    mutable int readAtEdits_ = -1;
};

// Sleeps under Asyncify: the stack is unwound, the page serves its events by calling the
// program, and the sleep resumes at its deadline or when cut short. A sleep must never start
// while another is in progress (its saved stack would be overwritten), so a nested wait
// returns at once. A wait of no time serves no event, as on the desktop, but once the page's
// task has run for a slice the page gets a turn to draw and take input, which it holds back
// from the program until the task's handler has returned or pauses.
class Pause : public platform::Pause {
  public:
    // The longest a task works on before a wait of no time gives the page its turn: short of
    // the 50 ms within which an answer feels immediate, with the page's own work around it.
    static constexpr double sliceMs = 4;

    void waitMs(std::int64_t ms) override;
    void interrupt() override;
    void end() override;
    bool ended() const override { return ended_; }
    bool sleeping() const { return sleeping_; }
    // The page has handed the program a task: its slice starts now.
    void taskStarted();
    // How many turns waits of no time have given the page, for the tests.
    int breaths() const { return breaths_; }
    // The length the last pause asked for, for the tests.
    std::int64_t lastMs() const { return lastMs_; }
    // Shows what was drawn before the page gets the hand.
    std::function<void()> beforeSleep;

  private:
    void breathe();

    bool sleeping_ = false;
    bool breathing_ = false;
    bool ended_ = false;
    std::int64_t lastMs_ = -1;
    double sliceStart_ = 0;
    int breaths_ = 0;
};

} // namespace platform::web
