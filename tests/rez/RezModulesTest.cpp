// The modules packed in the archive: resources of type DLL or EXE wherever
// they lie, found by the catalogue's walk beside the voices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RezHarness.h"
#include "fixtures/RezWriter.h"

namespace jibeloom {
namespace {

using test::RezHarness;

TEST(RezModules, TypesDllAndExeInAnyDirectoryAndAnyCase) {
    RezWriter w;
    w.AddResource(w.Root(), "RootText", "DLL", test::Bytes(30, 1));
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 2));
    const auto deep = w.AddDirectory(w.AddDirectory(w.Root(), "Lang"), "English");
    w.AddResource(deep, "Game", "exe", test::Bytes(40, 3));
    w.AddResource(deep, "Readme", "TXT", test::Bytes(5, 4));
    w.AddResource(deep, "Almost", "DLLX", test::Bytes(5, 5));
    w.AddResource(deep, "Bare", "", test::Bytes(5, 6));
    const std::vector<std::uint8_t> bytes = w.Build();

    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.Files(), std::vector<std::string>{"10001.WAV"});
    ASSERT_EQ(h.catalog.Modules().size(), 2u);
    // In listing order, which the writer chooses; look them up by name.
    const auto find = [&h](const std::string& name) -> const CRezEntry* {
        for (const CRezEntry& e : h.catalog.Modules()) {
            if (e.m_strFile == name) {
                return &e;
            }
        }
        return nullptr;
    };
    const CRezEntry* root = find("RootText.DLL");
    const CRezEntry* game = find("Game.exe");
    ASSERT_TRUE(root && game);
    EXPECT_EQ(root->m_nSize, 30u);
    const std::vector<std::uint8_t> expected = test::Bytes(30, 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + root->m_nPos));
    EXPECT_EQ(game->m_nSize, 40u);
    EXPECT_EQ(game->m_strType, "exe");

    // A module whose data lies past the end is damage, and not listed.
    RezWriter::Layout layout;
    std::vector<std::uint8_t> damaged = w.Build(&layout);
    test::PatchLE32(damaged, layout.resources[0].entryPos + 4, layout.fileSize + 1);
    h.WriteAndLoad(damaged);
    EXPECT_EQ(h.messages, std::vector<std::string>{test::kDamaged});
    ASSERT_EQ(h.catalog.Modules().size(), 1u);
    EXPECT_EQ(h.catalog.Modules()[0].m_strFile, "Game.exe");

    // A load of an archive without modules forgets the earlier ones.
    RezWriter plain;
    plain.AddResource(plain.AddDirectory(plain.Root(), "Voice"), "10002", "WAV", test::Bytes(4, 7));
    h.WriteAndLoad(plain.Build());
    EXPECT_TRUE(h.catalog.Modules().empty());
}

}  // namespace
}  // namespace jibeloom
