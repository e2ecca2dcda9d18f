#pragma once
// The first image that Qt reads makes it look through its image format
// plug-ins, which costs more than building half the window; the menu bar reads
// one while it is made. This starts that look-up on a worker thread as soon as
// the application exists, so the window need not wait for it.

#include <future>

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
    std::future<void> m_work;
};

}  // namespace jibeloom
