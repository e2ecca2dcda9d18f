#include "ui/ToolkitWarmUp.h"

#include <QImageReader>

#include <system_error>

namespace jibeloom {

// The plug-in index is built behind the loader's own lock, so the UI thread
// may ask for it meanwhile and simply waits for the rest.
CToolkitWarmUp::CToolkitWarmUp() {
    try {
        m_thread = std::thread([] { (void)QImageReader::supportedImageFormats(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first image read builds the index instead.
    }
}

CToolkitWarmUp::~CToolkitWarmUp() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace jibeloom
