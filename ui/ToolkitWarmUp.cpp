#include "ui/ToolkitWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>

namespace jibeloom {

CToolkitWarmUp::CToolkitWarmUp()
    : m_thread([] {
          // Both are thread-safe in Qt: the font database behind its own lock,
          // the image plug-in index behind the loader's.
          (void)QFontDatabase::families();
          (void)QFontMetrics(QFont()).height();
          (void)QImageReader::supportedImageFormats();
      }) {}

CToolkitWarmUp::~CToolkitWarmUp() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace jibeloom
