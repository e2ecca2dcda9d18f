/*
 * Has a thread ask Qt for its image formats and drops the answer.
 */
#include "ui/ImageFormatsWarmUp.h"

#include <QImageReader>

namespace jibeloom {

CImageFormatsWarmUp::CImageFormatsWarmUp()
    : m_thread([] { (void)QImageReader::supportedImageFormats(); }) {}

CImageFormatsWarmUp::~CImageFormatsWarmUp() {
    // Destroying a joinable std::thread would terminate the program.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace jibeloom
