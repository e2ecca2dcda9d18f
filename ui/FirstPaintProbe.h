#pragma once
// For the start-up benchmark only: when JIBELOOM_BENCH_FIRST_PAINT is set,
// prints the wall clock in nanoseconds at the window's first paint
// ("first-paint-ns N") and when it is ready ("ready-ns N": active, no other
// window in front of it, and its lists holding at least
// JIBELOOM_BENCH_READY_ROWS rows in all, 1 when not set, and no longer
// growing), and then closes the window, so that launch to screen and launch
// to use can be timed. With JIBELOOM_BENCH_RESIDENT_AFTER_MS also set, it
// waits that long after the first paint instead, prints the resident size
// ("resident-kb N", Linux only) and closes the window.

#include <QObject>

class QWidget;

namespace jibeloom {

class CFirstPaintProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kEnvironmentVariable = "JIBELOOM_BENCH_FIRST_PAINT";
    static constexpr const char* kReadyRowsVariable = "JIBELOOM_BENCH_READY_ROWS";
    static constexpr const char* kResidentAfterVariable = "JIBELOOM_BENCH_RESIDENT_AFTER_MS";

    // Watches `window` when the variable is set; does nothing otherwise.
    static void InstallIfAsked(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CFirstPaintProbe(QWidget& window);
    // Looks again a moment later until the window is ready.
    void WatchForReady();
    void PrintResidentAndClose();

    QWidget& m_window;
    bool m_bSeen = false;
    long long m_nReadyRows = 1;
    long long m_nLastRows = -1;
    int m_nResidentAfterMs = -1;
};

}  // namespace jibeloom
