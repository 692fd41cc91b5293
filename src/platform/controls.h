// What the lesson asks of the window's controls and of waiting, whatever toolkit provides them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A graphical command button.
class Button {
  public:
    virtual ~Button() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool e) = 0;
    virtual void setFocus() = 0;
    // Whether the window's focus is on the button, whether the window is active or not.
    virtual bool hasFocus() const = 0;
    // Runs when the user presses the button.
    virtual void onClick(std::function<void()> handler) = 0;
};

class CheckBox {
  public:
    virtual ~CheckBox() = default;
    virtual int value() const = 0;
    // Changes the value without running the click handler.
    virtual void setValue(int v) = 0;
    bool isSet() const { return value() != 0; }
    // Runs when the user toggles the box, after the value has changed.
    virtual void onClick(std::function<void()> handler) = 0;
};

// The speed box and the readout: editable texts.
class TextField {
  public:
    virtual ~TextField() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view t) = 0;
};

// A wait between steps that serves the window's events as they come.
class Pause {
  public:
    virtual ~Pause() = default;
    // Waits about ms milliseconds; ms <= 0 returns at once without serving events.
    // Returns early when interrupt() is called or once end() has been called.
    virtual void waitMs(std::int64_t ms) = 0;
    // Cuts the wait in progress short, if any.
    virtual void interrupt() = 0;
    // From now on every wait returns at once; loops that wait look at ended() after each.
    virtual void end() = 0;
    virtual bool ended() const = 0;
};

} // namespace platform
