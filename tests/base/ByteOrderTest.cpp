/*
 * Pins the byte order of the 16- and 32-bit helpers on small fixed arrays: lowest byte first,
 * wherever the offset points.
 */
#include "base/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

namespace jibeloom {
namespace {

TEST(ByteOrder, ReadsLittleEndianAtAnOffset) {
    const std::array<unsigned char, 6> bytes = {0x01, 0x80, 0xFE, 0xFF, 0x7F, 0x12};
    EXPECT_EQ(ReadLE16(bytes), 0x8001u);
    EXPECT_EQ(ReadLE16(bytes, 4), 0x127Fu);
    EXPECT_EQ(ReadLE32(bytes), 0xFFFE8001u);
    // Bytes 2 to 5 are FE FF 7F 12; the last one becomes the top byte.
    EXPECT_EQ(ReadLE32(bytes, 2), 0x127FFFFEu);
}

TEST(ByteOrder, WritesLittleEndianAtAnOffsetAndNothingAround) {
    std::array<unsigned char, 6> bytes = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    WriteLE32(bytes, 1, 0x12345678u);
    EXPECT_EQ(bytes, (std::array<unsigned char, 6>{0xAA, 0x78, 0x56, 0x34, 0x12, 0xAA}));
    EXPECT_EQ(ReadLE32(bytes, 1), 0x12345678u);
}

}  // namespace
}  // namespace jibeloom
