#pragma once
// Little-endian numbers in file formats (the archive, Windows modules, WAV files).

#include <cstddef>
#include <cstdint>
#include <span>

namespace jibeloom {

// The number whose bytes start at `at` in `bytes`; the caller has checked
// that they lie inside.
inline std::uint16_t ReadLE16(std::span<const unsigned char> bytes, std::size_t at = 0) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t ReadLE32(std::span<const unsigned char> bytes, std::size_t at = 0) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Puts `value` into the four bytes that start at `at` in `bytes`, which the
// caller has checked lie inside.
inline void WriteLE32(std::span<unsigned char> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

}  // namespace jibeloom
