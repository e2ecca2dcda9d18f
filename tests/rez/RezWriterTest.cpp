// The writer lays archives out as the format's own writer does; the reader's
// tests rely on that, so check the bytes once by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RezHarness.h"
#include "rez/RezFormat.h"
#include "rez/RezWriter.h"

namespace jibeloom {
namespace {

std::uint32_t LE32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return rez::ReadLE32(b.data() + at);
}

TEST(RezWriter, LaysOutHeaderListingsAndEntries) {
    RezWriter w(RezWriter::Signature::WinRez);
    w.SetTime(77);
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", {0xaa, 0xbb}, "hi", {5, 6});
    RezWriter::Layout layout;
    const auto b = w.Build(&layout);

    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "\r\nWinRez");
    const auto& root = layout.directories[w.Root()];
    const auto& dir = layout.directories[voice];
    EXPECT_EQ(LE32(b, 131), root.listingPos);
    EXPECT_EQ(LE32(b, 135), root.listingSize);
    EXPECT_EQ(LE32(b, 155), 6u);  // largest directory name, terminator included
    EXPECT_EQ(b.size(), layout.fileSize);
    // Data first, then the subdirectory's listing, the root's last.
    EXPECT_EQ(layout.resources[0].dataPos, rez::kHeaderSize);
    EXPECT_EQ(dir.listingPos, rez::kHeaderSize + 2);
    EXPECT_EQ(root.listingPos, dir.listingPos + dir.listingSize);
    EXPECT_EQ(root.listingPos + root.listingSize, b.size());

    const std::vector<std::uint8_t> dirEntry = {1, 0,  0, 0, 170, 0,   0,   0,   45,  0,   0,
                                                0, 77, 0, 0, 0,   'V', 'o', 'i', 'c', 'e', 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + root.listingPos, b.end()), dirEntry);
    const std::vector<std::uint8_t> resourceEntry = {
        0,   0,   0,   0,   168, 0, 0,   0,   2, 0,
        0,   0,   77,  0,   0,   0, 0,   0,   0, 0,  // type word .. ID
        'V', 'A', 'W', 0,   2,   0, 0,   0,          // type back to front, keys
        '1', '0', '0', '0', '1', 0, 'h', 'i', 0,     // name, description
        5,   0,   0,   0,   6,   0, 0,   0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + dir.listingPos,
                                        b.begin() + dir.listingPos + dir.listingSize),
              resourceEntry);
}

TEST(RezWriter, WritesItsArchiveToAFile) {
    test::TempDir dir;
    RezWriter w;
    w.AddResource(w.AddDirectory(w.Root(), "Voice"), "1", "WAV", {1, 2, 3});
    const std::string path = dir.str() + "/a.rez";
    ASSERT_TRUE(w.WriteFile(path));
    EXPECT_EQ(test::ReadAll(path), w.Build());
    EXPECT_FALSE(w.WriteFile(dir.str() + "/missing/a.rez"));
}

}  // namespace
}  // namespace jibeloom
