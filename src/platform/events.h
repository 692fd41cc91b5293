// The event pump, the clock, the pause that serves events, and ending the program.
#pragma once

#include <cstdint>
#include <vector>

class QEventLoop;

namespace platform {

// Dispatches every pending event; handlers started here run to their end.
void doEvents();

// Milliseconds from an arbitrary start, monotonic and 64-bit: it never wraps.
std::int64_t tickCount();

// A wait between steps that blocks on the event queue and serves each event as it comes.
class Pause {
  public:
    // Waits about ms milliseconds; ms <= 0 returns at once without serving events.
    // Returns early when interrupt() is called or once end() has been called.
    void waitMs(std::int64_t ms);
    // Cuts the wait in progress short, if any.
    void interrupt();
    bool waiting() const { return !loops_.empty(); }
    // From now on every wait returns at once; loops that wait look at ended() after each.
    void end();
    bool ended() const { return ended_; }

  private:
    std::vector<QEventLoop*> loops_; // nested waits, innermost last
    bool interrupted_ = false;
    bool ended_ = false;
};

// Closes every window and leaves the application's event loop with status 0.
void quitApplication();

} // namespace platform
