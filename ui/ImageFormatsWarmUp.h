#pragma once
// The first image that Qt reads makes it look through its image format
// plug-ins, which costs more than building the whole window. The menu bar
// reads one while it is made; this starts that look-up on a worker thread as
// soon as the application exists, so the window need not wait for it.

#include <thread>

namespace jibeloom {

class CImageFormatsWarmUp {
public:
    // Call after the QApplication is constructed.
    CImageFormatsWarmUp();
    // Waits for the worker: destroy before the QApplication.
    ~CImageFormatsWarmUp();
    CImageFormatsWarmUp(const CImageFormatsWarmUp&) = delete;
    CImageFormatsWarmUp& operator=(const CImageFormatsWarmUp&) = delete;

private:
    std::thread m_thread;
};

}  // namespace jibeloom
