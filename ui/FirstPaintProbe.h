#pragma once
// For the start-up benchmark only: when JIBELOOM_BENCH_FIRST_PAINT is set,
// prints the wall clock in nanoseconds at the window's first paint ("first-paint-ns N")
// and then closes the window, so that launch-to-screen can be timed.

#include <QObject>

class QWidget;

namespace jibeloom {

class CFirstPaintProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kEnvironmentVariable = "JIBELOOM_BENCH_FIRST_PAINT";

    // Watches `window` when the variable is set; does nothing otherwise.
    static void InstallIfAsked(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CFirstPaintProbe(QWidget& window);

    QWidget& m_window;
    bool m_bSeen = false;
};

}  // namespace jibeloom
