/*
 * Stamps a file's last-write time: on Windows through a handle and a count of 100-nanosecond
 * ticks, elsewhere through std::filesystem; either way a failure throws filesystem_error.
 */
#include "support/FileClocks.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <system_error>
#endif

namespace jibeloom::test {

void SetWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type time) {
#ifdef _WIN32
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // to_sys rebases the time to 1970, so a time one second after that epoch gives 10,000,000
    // ticks before the offset is added.
    const std::int64_t ticks =
        std::chrono::duration_cast<Ticks>(std::chrono::file_clock::to_sys(time).time_since_epoch())
            .count() +
        116'444'736'000'000'000;  // FILETIME counts from 1601
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // OPEN_EXISTING makes a missing file fail instead of creating it; backup semantics let a
    // folder be opened too.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written);
    // Read before CloseHandle, which could overwrite it; used only when `set` is false.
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

}  // namespace jibeloom::test
