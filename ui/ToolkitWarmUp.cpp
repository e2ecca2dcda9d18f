#include "ui/ToolkitWarmUp.h"

#include <QImageReader>

#include "base/Background.h"

namespace jibeloom {

// The plug-in index is built behind the loader's own lock, so the UI thread
// may ask for it meanwhile and simply waits for the rest.
// With no thread to spare, the first image read builds the index instead.
CToolkitWarmUp::CToolkitWarmUp()
    : m_work(RunInBackground([] { (void)QImageReader::supportedImageFormats(); })) {}

CToolkitWarmUp::~CToolkitWarmUp() {
    WaitIfStarted(m_work);
}

}  // namespace jibeloom
