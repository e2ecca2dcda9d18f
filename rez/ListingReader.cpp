/*
 * Serves one listing from a window that slides over the file, held in a buffer the caller lends.
 * The bytes from m_nBegin to m_nEnd are read but not yet consumed, and m_nUnread counts the
 * listing bytes still in the file, so the two together bound every read. Fill tops up the window,
 * and the skips use it or step past it.
 */
#include "rez/ListingReader.h"

#include <algorithm>
#include <cstring>

#include "rez/RezSource.h"

namespace jibeloom {

ListingReader::ListingReader(const RezSource& file, std::uint64_t position, std::uint64_t size,
                             std::vector<unsigned char>& buffer)
    : m_file(file), m_buffer(buffer), m_nNextRead(position), m_nUnread(size) {
    const std::size_t window = static_cast<std::size_t>(std::min<std::uint64_t>(size, kWindowSize));
    if (m_buffer.size() < window) {
        m_buffer.resize(window);
    }
}

bool ListingReader::Fill(std::size_t need) {
    const std::size_t available = m_nEnd - m_nBegin;
    if (available >= need) {
        return true;
    }
    // Refused before anything moves, so the unconsumed bytes stay readable after this failure.
    if (need - available > m_nUnread) {
        return false;
    }
    if (m_nBegin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_nBegin, available);
        m_nBegin = 0;
        m_nEnd = available;
    }
    const std::size_t room = m_buffer.size() - m_nEnd;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, m_nUnread));
    const std::size_t got = m_file.ReadAt(m_nNextRead, m_buffer.data() + m_nEnd, want);
    if (got != want) {
        m_nUnread = 0;  // the file gave less than it promised: nothing more to read
        return false;
    }
    m_nEnd += got;
    m_nNextRead += got;
    m_nUnread -= got;
    return m_nEnd - m_nBegin >= need;
}

bool ListingReader::SkipLong(std::uint64_t count) {
    if (count > Remaining()) {
        return false;
    }
    const std::size_t available = m_nEnd - m_nBegin;
    if (count <= available) {
        m_nBegin += static_cast<std::size_t>(count);
        return true;
    }
    // With 10 bytes in the window, a skip of 100 drops those 10 and moves the file position on by
    // 90 without reading.
    count -= available;
    m_nBegin = m_nEnd = 0;
    m_nNextRead += count;
    m_nUnread -= count;
    return true;
}

bool ListingReader::SkipLongString() {
    for (;;) {
        if (m_nBegin == m_nEnd && !Fill(1)) {
            return false;
        }
        const unsigned char* start = m_buffer.data() + m_nBegin;
        const std::size_t available = m_nEnd - m_nBegin;
        const void* zero = std::memchr(start, 0, available);
        if (zero != nullptr) {
            m_nBegin +=
                static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - start) + 1;
            return true;
        }
        // A string may span several windows; each one without a zero is dropped whole.
        m_nBegin = m_nEnd;
    }
}

}  // namespace jibeloom
