#pragma once
// Two one-time costs of the toolkit are larger than building the whole window:
// loading the font database, and the first image read, which makes Qt look
// through its image format plug-ins (the menu bar reads one). This starts both
// on a worker thread as soon as the application exists, while the window's
// controls are made; whoever needs them first waits for the rest.

#include <thread>

namespace jibeloom {

class CToolkitWarmUp {
public:
    // Call after the QApplication is constructed.
    CToolkitWarmUp();
    // Waits for the worker: destroy before the QApplication.
    ~CToolkitWarmUp();
    CToolkitWarmUp(const CToolkitWarmUp&) = delete;
    CToolkitWarmUp& operator=(const CToolkitWarmUp&) = delete;

private:
    std::thread m_thread;
};

}  // namespace jibeloom
