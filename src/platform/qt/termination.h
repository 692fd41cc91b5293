// Ending the program on SIGTERM, SIGINT and SIGHUP (logout) as if 終了 had been pressed.
#pragma once

#include <functional>

namespace platform::qt {

// The handler runs on the event loop, never inside the signal handler itself.
void onTerminationSignal(std::function<void()> handler);

} // namespace platform::qt
