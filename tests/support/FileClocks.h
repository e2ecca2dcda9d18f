#pragma once
// Clocks for saves, which wait while another program writes the file: one by
// which every file was left alone long ago, and one whose time passes only
// when a save pauses.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Words of 16-bit Windows that the header still defines, and tests use as names.
#undef near
#undef far
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "config/FileClock.h"

namespace jibeloom::test {

// Sets when `path` was last changed, to the tick: std::filesystem keeps
// whole seconds on Windows.
inline void SetWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type time) {
#ifdef _WIN32
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const std::int64_t ticks =
        std::chrono::duration_cast<Ticks>(std::chrono::file_clock::to_sys(time).time_since_epoch())
            .count() +
        116'444'736'000'000'000;
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written);
    const auto error = static_cast<int>(GetLastError());
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (!set) {
        throw std::filesystem::filesystem_error("cannot set the time", path,
                                                std::error_code(error, std::system_category()));
    }
#else
    std::filesystem::last_write_time(path, time);
#endif
}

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
