#pragma once
// Reads one directory listing of the archive through a buffer, never past the
// listing's declared end: a read that would cross it fails instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jibeloom {

class RezFile;

class ListingReader {
public:
    // Listings up to this size are read with one file read.
    static constexpr std::size_t kWindowSize = 64 * 1024;

    // The caller checks that the listing lies inside the file. `buffer` is
    // reused storage for the window; it must outlive the reader.
    ListingReader(const RezFile& file, std::uint64_t position, std::uint64_t size,
                  std::vector<unsigned char>& buffer);

    std::uint64_t Remaining() const { return m_nUnread + (m_nEnd - m_nBegin); }
    bool AtEnd() const { return Remaining() == 0; }

    // Each fails when the listing ends first or the file gives fewer bytes.
    bool Read(void* destination, std::size_t count);
    bool Skip(std::uint64_t count);
    // A zero-terminated string of at most `maxLength` bytes before its zero;
    // `out` may be null to skip it.
    bool ReadString(std::string* out, std::size_t maxLength);

private:
    bool Fill(std::size_t need);

    const RezFile& m_file;
    std::vector<unsigned char>& m_buffer;
    std::uint64_t m_nNextRead;  // file position of the first byte not yet in the window
    std::uint64_t m_nUnread;    // listing bytes not yet in the window
    std::size_t m_nBegin = 0;   // unconsumed part of the window
    std::size_t m_nEnd = 0;
};

}  // namespace jibeloom
