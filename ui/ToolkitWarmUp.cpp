#include "ui/ToolkitWarmUp.h"

#include <QImageReader>

namespace jibeloom {

// The plug-in index is built behind the loader's own lock, so the UI thread
// may ask for it meanwhile and simply waits for the rest.
CToolkitWarmUp::CToolkitWarmUp() : m_thread([] { (void)QImageReader::supportedImageFormats(); }) {}

CToolkitWarmUp::~CToolkitWarmUp() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace jibeloom
