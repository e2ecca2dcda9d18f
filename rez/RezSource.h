#pragma once
// Where the archive's bytes come from: the file on disk, or bytes already in
// memory (the fuzz target, which must not touch the disk for every input).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jibeloom {

class RezSource {
public:
    virtual ~RezSource() = default;

    // The size the source had when it was opened; no read reaches past it.
    virtual std::uint64_t Size() const = 0;

    // Reads up to `count` bytes at `position`; gives the number of bytes read,
    // which is short at the end or on a read error.
    virtual std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const = 0;
};

// Bytes owned by someone else, who keeps them for the source's life.
class RezMemorySource final : public RezSource {
public:
    RezMemorySource(const void* data, std::size_t size)
        : m_pData(static_cast<const unsigned char*>(data)), m_nSize(size) {}

    std::uint64_t Size() const override { return m_nSize; }

    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const override {
        if (position >= m_nSize) {
            return 0;
        }
        const std::size_t at = static_cast<std::size_t>(position);
        if (count > m_nSize - at) {
            count = m_nSize - at;
        }
        if (count > 0) {
            std::memcpy(buffer, m_pData + at, count);
        }
        return count;
    }

private:
    const unsigned char* m_pData;
    std::size_t m_nSize;
};

}  // namespace jibeloom
