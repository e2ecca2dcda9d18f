#pragma once
// Zero-filled memory for the catalogue's big arrays, which can grow to
// megabytes in one load.
//
// Where the system has them (Linux), large buffers are anonymous mappings
// aligned to 2 MiB and offered transparent huge pages: a fresh 4 KiB page
// can cost microseconds on first touch, and a catalogue of 200,000 voices
// touches thousands of them. The mapping reserves address space for the
// size the caller expects at most; only the pages written take memory.
// Everywhere else, and for small sizes, it is ordinary heap memory.

#include <cstddef>

namespace jibeloom {

class LargeBuffer {
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    unsigned char* Data() const { return m_pData; }
    std::size_t Capacity() const { return m_nCapacity; }

    // Drops the contents and makes room for `bytes`, zero-filled, where
    // `expected` is as large as the buffer is ever likely to grow: address
    // space is reserved for it when that is cheap. Throws std::bad_alloc.
    void Reset(std::size_t bytes, std::size_t expected);
    // Room for at least `bytes`; the first `used` bytes are kept, the rest
    // are zero. May move the contents. Throws std::bad_alloc.
    void Grow(std::size_t bytes, std::size_t used) {
        if (bytes > m_nCapacity) {
            Regrow(bytes, used);
        }
    }
    // Once the buffer is complete: gives back what is beyond the first
    // `used` bytes where that is worth it. Contents that fill little of one
    // huge page move to the heap. Never fails; may move the contents.
    void Fit(std::size_t used) noexcept;
    void Release() noexcept;

    // Whether the contents lie in a mapping of their own (for tests).
    bool IsMapped() const { return m_bMapped; }

private:
    void Regrow(std::size_t bytes, std::size_t used);

    unsigned char* m_pData = nullptr;
    std::size_t m_nCapacity = 0;
    bool m_bMapped = false;
};

}  // namespace jibeloom
