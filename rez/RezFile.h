#pragma once
// The archive, opened read-only for the length of one operation. Reads are
// positional and never reach past the size the file had when it was opened.

#include <cstddef>
#include <cstdint>
#include <string>

#include "rez/RezSource.h"

namespace jibeloom {

class RezFile final : public RezSource {
public:
    RezFile() = default;
    ~RezFile() override;
    RezFile(const RezFile&) = delete;
    RezFile& operator=(const RezFile&) = delete;

    // Opens a regular file; false when it is missing, unreadable or not a
    // regular file. Anything else (a FIFO, a device) is never opened for
    // reading: a FIFO without a writer would block the open for ever.
    bool Open(const std::string& path);
    // After a failed Open: the path exists but names no regular file.
    bool NotAFile() const { return m_bNotAFile; }
    // After a failed Open for another reason: the errno value that says why.
    int OpenError() const { return m_nOpenError; }
    void Close();
    bool IsOpen() const;

    std::uint64_t Size() const override { return m_nSize; }

    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const override;

private:
#ifdef _WIN32
    void* m_pFile = nullptr;  // FILE*
#else
    int m_fd = -1;
#endif
    std::uint64_t m_nSize = 0;
    bool m_bNotAFile = false;
    int m_nOpenError = 0;
};

}  // namespace jibeloom
