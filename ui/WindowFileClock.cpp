#include "ui/WindowFileClock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

namespace jibeloom {

namespace {

// The longest the window goes without answering.
constexpr std::chrono::milliseconds kAnswerEvery{10};

void AnswerAllButInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void CWindowFileClock::Pause(std::chrono::milliseconds span) {
    // In short pauses of the clock given, not on a timer of the toolkit's
    // own, so that the wait goes by that clock (tests pass its time at once).
    for (std::chrono::milliseconds left = span; left.count() > 0; left -= kAnswerEvery) {
        AnswerAllButInput();
        m_clock.Pause(std::min(left, kAnswerEvery));
    }
    AnswerAllButInput();
}

}  // namespace jibeloom
