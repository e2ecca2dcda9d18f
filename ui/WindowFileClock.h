#pragma once
// The clock that the window's saves wait by while another program writes the
// file: the window goes on drawing itself, its timers run and playback
// notices arrive, while what the user types or clicks, the close box
// included, stays queued until the save is done.

#include <chrono>
#include <filesystem>

#include "config/FileClock.h"

namespace jibeloom {

class CWindowFileClock final : public IFileClock {
public:
    // Tells the time and lets it pass by `clock`.
    explicit CWindowFileClock(IFileClock& clock) : m_clock(clock) {}

    std::filesystem::file_time_type Now() const override { return m_clock.Now(); }
    void Pause(std::chrono::milliseconds span) override;

private:
    IFileClock& m_clock;
};

}  // namespace jibeloom
