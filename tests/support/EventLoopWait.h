#pragma once
// Waits for what the event loop brings about (a playback's end, a popup that
// closes), spinning the loop until `condition` holds; false when it still
// does not once `timeout` has passed. Check the result with ASSERT_TRUE:
// QTest's QTRY_ macros tell a failure to QTest alone and return, so that a
// GoogleTest test would pass without the condition ever holding.

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>

namespace jibeloom::test {

template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace jibeloom::test
