// The run's pause on the desktop: a nested event loop that serves each event as it comes.
#pragma once

#include "platform/controls.h"

#include <vector>

class QEventLoop;

namespace platform::qt {

class Pause : public platform::Pause {
  public:
    void waitMs(std::int64_t ms) override;
    void interrupt() override;
    void end() override;
    bool ended() const override { return ended_; }

  private:
    std::vector<QEventLoop*> loops_; // nested waits, innermost last
    bool interrupted_ = false;
    bool ended_ = false;
};

} // namespace platform::qt
