// A pause that sleeps on the event queue instead of spinning, to the exact deadline.
#include "platform/qt/pause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform::qt {

// The event loop's timers keep whole milliseconds and may fire up to one late, so the timer is
// set to end a little early and the last fraction is slept to the exact deadline; the events
// that came in meanwhile are served before returning.
void Pause::waitMs(std::int64_t ms) {
    if (ms <= 0 || ended_)
        return;
    using namespace std::chrono;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loops_.push_back(&loop);
    interrupted_ = false;
    const auto until = steady_clock::now() + milliseconds(ms);
    for (;;) {
        // QTimer takes an int, so a very long pause is served in pieces.
        const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count() - 1;
        if (left <= 0) {
            std::this_thread::sleep_until(until);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            break;
        }
        timedOut = false;
        deadline.start(static_cast<int>(std::min<std::int64_t>(left, 1 << 30)));
        loop.exec();
        // Anything but our own deadline (a stop, the end, the application quitting) ends it.
        if (!timedOut || interrupted_ || ended_)
            break;
    }
    loops_.pop_back();
}

void Pause::interrupt() {
    interrupted_ = true;
    for (QEventLoop* loop : loops_)
        loop->quit();
}

void Pause::end() {
    ended_ = true;
    interrupt();
}

} // namespace platform::qt
