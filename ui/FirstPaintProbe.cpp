#include "ui/FirstPaintProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace jibeloom {

namespace {

void PrintNow(const char* what) {
    // The wall clock, so that a shell script can take the launch time with date.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "%s %lld\n", what,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

}  // namespace

void CFirstPaintProbe::InstallIfAsked(QWidget& window) {
    if (qEnvironmentVariableIsSet(kEnvironmentVariable)) {
        window.installEventFilter(new CFirstPaintProbe(window));
    }
}

CFirstPaintProbe::CFirstPaintProbe(QWidget& window) : QObject(&window), m_window(window) {
    bool given = false;
    const int rows = qEnvironmentVariableIntValue(kReadyRowsVariable, &given);
    if (given && rows >= 0) {
        m_nReadyRows = rows;
    }
}

bool CFirstPaintProbe::eventFilter(QObject* watched, QEvent* e) {
    if (!m_bSeen && watched == &m_window && e->type() == QEvent::Paint) {
        m_bSeen = true;
        // Runs once the paint has been handled and flushed to the screen.
        QTimer::singleShot(0, &m_window, [this] {
            PrintNow("first-paint-ns");
            WatchForReady();
        });
    }
    return QObject::eventFilter(watched, e);
}

void CFirstPaintProbe::WatchForReady() {
    long long rows = 0;
    for (const QComboBox* list : m_window.findChildren<QComboBox*>()) {
        rows += list->count();
    }
    const bool filled = rows >= m_nReadyRows;
    const QWidget* modal = QApplication::activeModalWidget();
    const bool inFront = m_window.isActiveWindow() && (modal == nullptr || modal == &m_window);
    // Filled is when the rows stopped coming between two looks.
    if (inFront && filled && rows == m_nLastRows) {
        PrintNow("ready-ns");
        m_window.close();
        return;
    }
    m_nLastRows = filled ? rows : -1;
    // At the next turn of the event loop, not a millisecond later: a list
    // filled after the first paint is seen as soon as it is there.
    QTimer::singleShot(0, &m_window, [this] { WatchForReady(); });
}

}  // namespace jibeloom
