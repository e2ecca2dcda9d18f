#pragma once
// The archive, opened read-only for the length of one operation. Reads are
// positional and never reach past the size the file had when it was opened.

#include <cstddef>
#include <cstdint>
#include <string>

namespace jibeloom {

class RezFile {
public:
    RezFile() = default;
    ~RezFile();
    RezFile(const RezFile&) = delete;
    RezFile& operator=(const RezFile&) = delete;

    // Opens a regular file; false when it is missing, unreadable or not a file.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    std::uint64_t Size() const { return m_nSize; }

    // Reads up to `count` bytes at `position`; gives the number of bytes read,
    // which is short at the end of the file or on a read error.
    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const;

private:
#ifdef _WIN32
    void* m_pFile = nullptr;  // FILE*
#else
    int m_fd = -1;
#endif
    std::uint64_t m_nSize = 0;
};

}  // namespace jibeloom
