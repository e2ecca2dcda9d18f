#include "ui/FirstPaintProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace jibeloom {

void CFirstPaintProbe::InstallIfAsked(QWidget& window) {
    if (qEnvironmentVariableIsSet(kEnvironmentVariable)) {
        window.installEventFilter(new CFirstPaintProbe(window));
    }
}

CFirstPaintProbe::CFirstPaintProbe(QWidget& window) : QObject(&window), m_window(window) {}

bool CFirstPaintProbe::eventFilter(QObject* watched, QEvent* e) {
    if (!m_bSeen && watched == &m_window && e->type() == QEvent::Paint) {
        m_bSeen = true;
        // Runs once the paint has been handled and flushed to the screen.
        QTimer::singleShot(0, &m_window, [this] {
            // The wall clock, so that a shell script can take the launch time with date.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-paint-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            m_window.close();
        });
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace jibeloom
