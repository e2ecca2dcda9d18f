#pragma once
// Files read at any position and written whole, alike on every system: reads
// and writes go on after an interrupted or partial call.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace jibeloom {

// What InputFile::Open did: the file is open, or why not.
struct FileOpenResult {
    bool opened = false;
    // When not opened: the path exists but names no regular file.
    bool notAFile = false;
    // When not opened for another reason: the errno value that says why.
    int error = 0;

    explicit operator bool() const { return opened; }
};

// A regular file opened read-only.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Not opened when the file is missing, unreadable or no regular file.
    // Anything else (a FIFO, a device) is never opened: a FIFO without a
    // writer would block the open for ever, and opening a device can act on it.
    FileOpenResult Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The size the file had when it was opened; no read reaches past it.
    std::uint64_t Size() const { return m_nSize; }
    // Reads up to `count` bytes at `position`; gives the number read, which
    // is short at the end or on a read error.
    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const;

private:
    int m_fd = -1;
    std::uint64_t m_nSize = 0;
};

// Writes all `count` bytes to the open file `fd`; 0, or the errno value
// that stopped it (EIO when nothing was written and no error was given).
int WriteAll(int fd, const void* data, std::size_t count);

}  // namespace jibeloom
