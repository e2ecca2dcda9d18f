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
    EXPECT_EQ(ReadLE32(bytes, 2), 0x127FFFFEu);
}

}  // namespace
}  // namespace jibeloom
