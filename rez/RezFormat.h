#pragma once
// Byte layout of a REZ archive, shared by the catalogue and the writer.
// Numbers are little-endian; offsets count from the first byte of the file.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jibeloom::rez {

// The first 8 bytes of the header's text block, compared byte for byte.
inline constexpr std::string_view kSignatureRezMgr{"\r\nRezMgr", 8};
inline constexpr std::string_view kSignatureWinRez{"\r\nWinRez", 8};

// The text block, then eleven 32-bit values read as one block. The header
// proper ends with a one-byte field at 167; the last value also covers the
// three bytes after it, which are ignored.
inline constexpr std::size_t kTextBlockSize = 127;
inline constexpr std::size_t kHeaderValueCount = 11;
inline constexpr std::size_t kHeaderSize = 168;

// Indices into the eleven header values.
inline constexpr std::size_t kFileFormatVersion = 0;
inline constexpr std::size_t kRootDirPos = 1;
inline constexpr std::size_t kRootDirSize = 2;
inline constexpr std::size_t kRootDirTime = 3;
inline constexpr std::size_t kNextWritePos = 4;
inline constexpr std::size_t kTime = 5;
inline constexpr std::size_t kLargestKeyArray = 6;
inline constexpr std::size_t kLargestDirNameSize = 7;
inline constexpr std::size_t kLargestRezNameSize = 8;
inline constexpr std::size_t kLargestCommentSize = 9;
inline constexpr std::size_t kIsSortedField = kTextBlockSize + 4 * 10;  // one byte, offset 167

// Every listing entry starts with a type word.
inline constexpr std::uint32_t kResourceEntry = 0;
inline constexpr std::uint32_t kDirectoryEntry = 1;

// After the type word: directory entries have position, size, time, then the
// zero-terminated name; resource entries have position, size, time, ID, type
// text (back to front, zero-padded), key count, then the zero-terminated name,
// the zero-terminated description and four bytes per key.
inline constexpr std::size_t kTypeWordSize = 4;
inline constexpr std::size_t kDirectoryFixedSize = 12;
inline constexpr std::size_t kResourceFixedSize = 24;
inline constexpr std::size_t kKeySize = 4;
inline constexpr std::size_t kTypeTextSize = 4;

// Longest name the format allows, without its terminator.
inline constexpr std::size_t kMaxNameLength = 255;

}  // namespace jibeloom::rez
