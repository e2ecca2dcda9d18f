#pragma once
// Reads one directory listing of the archive through a buffer, never past the
// listing's declared end: a read that would cross it fails instead.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace jibeloom {

class RezSource;

class ListingReader {
public:
    // Listings up to this size are read with one file read; longer ones
    // through a window of this size.
    static constexpr std::size_t kWindowSize = 64 * 1024;
    // Peek and ReadString never need more than this at once.
    static constexpr std::size_t kMaxPeek = 4 * 1024;

    // The caller checks that the listing lies inside the file. `buffer` is
    // reused storage for the window; it must outlive the reader.
    ListingReader(const RezSource& file, std::uint64_t position, std::uint64_t size,
                  std::vector<unsigned char>& buffer);

    std::uint64_t Remaining() const { return m_nUnread + (m_nEnd - m_nBegin); }
    bool AtEnd() const { return Remaining() == 0; }

    // The next `count` bytes (at most kMaxPeek), valid until the next call;
    // null when the listing ends first or the file gives fewer bytes.
    const unsigned char* Peek(std::size_t count) {
        return m_nEnd - m_nBegin >= count || Fill(count) ? m_buffer.data() + m_nBegin : nullptr;
    }
    // Passes over bytes that Peek has shown.
    void Consume(std::size_t count) { m_nBegin += count; }

    // Passes over `count` bytes; false when the listing ends first.
    bool Skip(std::uint64_t count) {
        if (count <= m_nEnd - m_nBegin) {
            m_nBegin += static_cast<std::size_t>(count);  // the usual few keys, or none
            return true;
        }
        return SkipLong(count);
    }
    // A zero-terminated string of at most `maxLength` (at most kMaxPeek - 1)
    // bytes before its zero, viewed in place until the next call.
    bool ReadString(std::string_view& out, std::size_t maxLength) {
        // The terminator must lie among the next maxLength + 1 bytes.
        const std::uint64_t remaining = Remaining();
        const std::size_t span =
            maxLength + 1 < remaining ? maxLength + 1 : static_cast<std::size_t>(remaining);
        const unsigned char* start = Peek(span);
        if (start == nullptr) {
            return false;
        }
        std::size_t length = 0;
        while (length < span && start[length] != 0) {
            ++length;
        }
        if (length == span) {
            return false;
        }
        out = std::string_view(reinterpret_cast<const char*>(start), length);
        m_nBegin += length + 1;
        return true;
    }
    // Passes over a zero-terminated string of any length inside the listing.
    bool SkipString() {
        if (m_nBegin < m_nEnd && m_buffer[m_nBegin] == 0) {
            ++m_nBegin;  // the usual empty description
            return true;
        }
        return SkipLongString();
    }

private:
    bool Fill(std::size_t need);
    bool SkipLong(std::uint64_t count);
    bool SkipLongString();

    const RezSource& m_file;
    std::vector<unsigned char>& m_buffer;
    std::uint64_t m_nNextRead;  // file position of the first byte not yet in the window
    std::uint64_t m_nUnread;    // listing bytes not yet in the window
    std::size_t m_nBegin = 0;   // unconsumed part of the window
    std::size_t m_nEnd = 0;
};

}  // namespace jibeloom
