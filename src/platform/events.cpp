// Event pump, monotonic clock and a pause that sleeps on the event queue instead of spinning.
#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace platform {

void doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::int64_t tickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Pause::waitMs(std::int64_t ms) {
    if (ms <= 0 || ended_)
        return;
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
    // QTimer takes an int, so a very long pause is served in pieces.
    const std::int64_t until = tickCount() + ms;
    for (std::int64_t left = ms; left > 0; left = until - tickCount()) {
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

void quitApplication() {
    QCoreApplication::exit(0);
}

} // namespace platform
