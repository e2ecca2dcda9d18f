/*
 * Reads the clock of file times and blocks the calling thread to pause; the shared instance is
 * built on first use.
 */
#include "config/FileClock.h"

#include <thread>

namespace jibeloom {

std::filesystem::file_time_type CSystemFileClock::Now() const {
    return std::filesystem::file_time_type::clock::now();
}

void CSystemFileClock::Pause(std::chrono::milliseconds span) {
    std::this_thread::sleep_for(span);
}

CSystemFileClock& CSystemFileClock::Instance() {
    static CSystemFileClock clock;
    return clock;
}

}  // namespace jibeloom
