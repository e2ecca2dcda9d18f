#pragma once
// Clocks for saves, which wait while another program writes the file: one by
// which every file was left alone long ago, and one whose time passes only
// when a save pauses.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/FileClock.h"

namespace jibeloom::test {

// Sets when `path` was last changed, to the tick: std::filesystem keeps
// whole seconds on Windows. Throws when it cannot.
void SetWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type time);

// An hour ahead of the system's clock, so that a save never waits: for the
// tests of everything else.
class SettledFileClock final : public IFileClock {
public:
    std::filesystem::file_time_type Now() const override {
        return std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    }
    void Pause(std::chrono::milliseconds) override {}

    static SettledFileClock& Instance() {
        static SettledFileClock clock;
        return clock;
    }
};

// Stands still but for the pauses, each of which then runs `onPause`: where
// the other program writes, between two reads of a save.
class SteppedFileClock final : public IFileClock {
public:
    std::filesystem::file_time_type Now() const override { return m_now; }
    void Pause(std::chrono::milliseconds span) override {
        m_now += span;
        m_passed += span;
        ++m_pauses;
        if (onPause) {
            onPause();
        }
    }

    int Pauses() const { return m_pauses; }
    std::chrono::milliseconds Passed() const { return m_passed; }

    // Writes `bytes` into `path` as a program would now, by this clock.
    void Write(const std::filesystem::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        SetWriteTime(path, m_now);
    }

    std::function<void()> onPause;

private:
    std::filesystem::file_time_type m_now = std::filesystem::file_time_type::clock::now();
    std::chrono::milliseconds m_passed{0};
    int m_pauses = 0;
};

}  // namespace jibeloom::test
