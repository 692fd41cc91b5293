// The lesson on its desktop window, as the program builds it, for the tests that drive it.
#pragma once

#include "commands/form1.h"
#include "platform/qt/form1_window.h"

#include <memory>

class DesktopLesson : public commands::Form1 {
  public:
    DesktopLesson() : DesktopLesson(new platform::qt::Form1Window) {}
    // The window with its widgets, for events and grabs.
    platform::qt::Form1Window& window() { return *qt_; }

  private:
    explicit DesktopLesson(platform::qt::Form1Window* w)
        : commands::Form1(std::unique_ptr<platform::Form1Window>(w)), qt_(w) {}
    platform::qt::Form1Window* qt_;
};
