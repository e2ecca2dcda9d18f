// Loading an archive: the header check, the walk of the listings, and what
// happens to the catalogue when a load fails.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RezHarness.h"
#include "rez/ListingReader.h"
#include "rez/RezFormat.h"
#include "rez/RezWriter.h"

namespace jibeloom {
namespace {

using test::kDamaged;
using test::kNotRez;
using test::RezHarness;
using Files = std::vector<std::string>;

std::vector<std::uint8_t> TwoVoices(RezWriter::Signature signature = RezWriter::Signature::RezMgr) {
    RezWriter w(signature);
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 1));
    w.AddResource(voice, "10002", "WAV", test::Bytes(20, 2));
    return w.Build();
}

TEST(RezHeader, SignaturesAreCheckedByteForByte) {
    auto winRez = TwoVoices(RezWriter::Signature::WinRez);
    std::fill(winRez.begin() + 8, winRez.begin() + 127, 'x');  // the rest of the text block is free
    auto lowerCase = TwoVoices();
    lowerCase[5] = 'm';  // "\r\nRezmgr"
    const std::vector<std::uint8_t> shortFile = {'\r', '\n', 'R', 'e', 'z'};

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"RezMgr", TwoVoices(), true},
        {"WinRez, any text after it", winRez, true},
        {"letter case differs", lowerCase, false},
        {"shorter than a signature", shortFile, false},
        {"empty file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RezHarness h;
        h.WriteAndLoad(c.bytes);
        if (c.accepted) {
            EXPECT_TRUE(h.messages.empty());
            ASSERT_EQ(h.catalog.m_aDirs.size(), 1u);
            EXPECT_EQ(h.catalog.m_aDirs[0].m_nID, 0);
            EXPECT_EQ(h.catalog.m_aDirs[0].m_nParent, -1);
            EXPECT_EQ(h.catalog.m_aDirs[0].m_strName, "Vantelle2");
            EXPECT_EQ(h.Files(), (Files{"10001.WAV", "10002.WAV"}));
        } else {
            EXPECT_EQ(h.messages, std::vector<std::string>{kNotRez});
            EXPECT_TRUE(h.catalog.m_aDirs.empty());
            EXPECT_EQ(h.catalog.FindEntry("10001.wav"), -1);
        }
    }
}

TEST(RezHeader, SignatureWithoutTheRestOfTheHeaderIsDamaged) {
    const auto full = TwoVoices();
    RezHarness h;
    h.WriteAndLoad({full.begin(), full.begin() + 100});
    EXPECT_EQ(h.messages, std::vector<std::string>{kDamaged});
    EXPECT_EQ(h.catalog.m_aDirs.size(), 1u);
    EXPECT_TRUE(h.Files().empty());
}

TEST(RezHeader, EmptyArchiveOfHeaderOnlyLoadsQuietly) {
    RezWriter w;
    const auto bytes = w.Build();
    ASSERT_EQ(bytes.size(),
              rez::kHeaderSize);  // shorter than the 44-byte read after the text block
    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.catalog.m_aDirs.size(), 1u);
}

TEST(RezLoad, FindsTheArchiveInAnyLetterCaseAndJoinsPaths) {
    RezHarness h;
    h.Write(TwoVoices(), "VANTELLE2.REZ");
    h.catalog.LoadArchive(h.dir.str());  // no separator at the end
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.catalog.m_strRezPath, h.Path("VANTELLE2.REZ"));
    EXPECT_EQ(h.catalog.m_aDirs.at(0).m_strName, "VANTELLE2");
    EXPECT_EQ(h.Files().size(), 2u);

    h.catalog.LoadArchive(h.dir.str() + "/");
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.Files().size(), 2u);  // reloading replaces, never doubles
}

TEST(RezLoad, FailedOpenKeepsTheCatalogueButTakesTheNewPath) {
    RezHarness h;
    h.WriteAndLoad(TwoVoices());
    const test::TempDir elsewhere;
    h.catalog.LoadArchive(elsewhere.str());
    const std::string missing = elsewhere.str() + "/Vantelle2.rez";
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error opening: " + missing});
    EXPECT_EQ(h.catalog.m_strRezPath, missing);
    EXPECT_EQ(h.catalog.FindEntry("10002.wav"), 1);

    // A folder of that name is no archive either.
    std::filesystem::create_directory(missing);
    h.catalog.LoadArchive(elsewhere.str());
    EXPECT_EQ(h.messages.size(), 2u);
    EXPECT_EQ(h.catalog.FindEntry("10002.wav"), 1);

    // A rejected header empties it.
    h.Write({'n', 'o', 'p', 'e'});
    h.Load();
    EXPECT_TRUE(h.catalog.m_aDirs.empty());
    EXPECT_EQ(h.catalog.FindEntry("10002.wav"), -1);
}

TEST(RezWalk, EntriesKeepPositionSizeAndStoredValues) {
    RezWriter w;
    w.SetTime(1234);
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 1));
    w.AddResource(voice, "10002", "WAV", test::Bytes(20, 2));
    RezWriter::Layout layout;
    RezHarness h;
    h.WriteAndLoad(w.Build(&layout));
    const auto& entries = h.catalog.m_aDirs.at(0).m_aEntries;
    ASSERT_EQ(entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i].m_nPos, layout.resources[i].dataPos);
        EXPECT_EQ(entries[i].m_nTime, 1234u);
        EXPECT_EQ(entries[i].m_nID, i);
        EXPECT_EQ(entries[i].m_strType, "WAV");
    }
    EXPECT_EQ(entries[0].m_nSize, 10u);
    EXPECT_EQ(entries[1].m_nSize, 20u);
}

// Which resources count as voices: those whose own directory is "Voice".
TEST(RezWalk, EachResourceIsJudgedByItsOwnDirectory) {
    using Order = RezWriter::Order;
    struct Case {
        const char* what;
        Order order;
        std::function<void(RezWriter&)> build;
        Files expected;
    } cases[] = {
        {"letter case of the directory name is ignored",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddResource(w.AddDirectory(w.Root(), "VOICE"), "1", "WAV", {});
             w.AddResource(w.AddDirectory(w.Root(), "voice"), "2", "WAV", {});
         },
         {"1.WAV", "2.WAV"}},
        {"empty type gives the bare name; every type counts",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto v = w.AddDirectory(w.Root(), "Voice");
             w.AddResource(v, "bare", "", {});
             w.AddResource(v, "tune", "OGG", {});
             w.AddResource(v, "four", "TEXT", {});
         },
         {"bare", "tune.OGG", "four.TEXT"}},
        {"the longest name keeps its type",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddResource(w.AddDirectory(w.Root(), "Voice"), std::string(255, 'n'), "WAV", {});
         },
         {std::string(255, 'n') + ".WAV"}},
        {"resources of the root and of other directories are not voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddResource(w.Root(), "root", "WAV", {});
             w.AddResource(w.AddDirectory(w.Root(), "Voices"), "other", "WAV", {});
         },
         {}},
        {"a parent's resources after its Voice subdirectory are not voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto sound = w.AddDirectory(w.Root(), "Sound");
             w.AddResource(w.AddDirectory(sound, "Voice"), "v", "WAV", {});
             w.AddResource(sound, "parent", "WAV", {});
         },
         {"v.WAV"}},
        {"a Voice directory's resources after another subdirectory are voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto voice = w.AddDirectory(w.Root(), "Voice");
             w.AddResource(w.AddDirectory(voice, "Other"), "o", "WAV", {});
             w.AddResource(voice, "v1", "WAV", {});
             w.AddResource(voice, "v2", "WAV", {});
         },
         {"v1.WAV", "v2.WAV"}},
        {"resources before subdirectories: the whole listing is read",
         Order::ResourcesFirst,
         [](RezWriter& w) {
             const auto other = w.AddDirectory(w.Root(), "Other");
             w.AddResource(other, "o", "WAV", {});
             const auto voice = w.AddDirectory(other, "Voice");
             w.AddResource(voice, "v1", "WAV", {});
             w.AddResource(w.AddDirectory(voice, "Voice"), "inner", "WAV", {});
             w.AddResource(voice, "v2", "WAV", {});
         },
         {"v1.WAV", "v2.WAV", "inner.WAV"}},
        {"empty directories are skipped, the listing goes on; depth first",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddDirectory(w.Root(), "Voice");
             const auto a = w.AddDirectory(w.Root(), "A");
             w.AddResource(w.AddDirectory(a, "Voice"), "a", "WAV", {});
             w.AddResource(w.AddDirectory(w.Root(), "Voice"), "b", "WAV", {});
         },
         {"a.WAV", "b.WAV"}},
        {"descriptions and keys are read as laid out",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto v = w.AddDirectory(w.Root(), "Voice");
             w.AddResource(v, "10001", "WAV", test::Bytes(3, 0), "first line", {1, 2, 3});
             w.AddResource(v, "10002", "WAV", {}, std::string(300, 'd'), {});
             w.AddResource(v, "10003", "WAV", {}, "", std::vector<std::uint32_t>(100, 0));
             w.AddResource(v, "10004", "WAV", {}, std::string(100000, 'x'),
                           {1});  // past one buffer
             w.AddResource(v, "10005", "WAV", {});
         },
         {"10001.WAV", "10002.WAV", "10003.WAV", "10004.WAV", "10005.WAV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter w;
        w.SetOrder(c.order);
        c.build(w);
        RezHarness h;
        h.WriteAndLoad(w.Build());
        EXPECT_TRUE(h.messages.empty());
        EXPECT_EQ(h.Files(), c.expected);
    }
}

TEST(RezWalk, DirectoryNamesAreReadWhateverTheHeaderSays) {
    auto bytes = TwoVoices();
    test::PatchLE32(bytes, rez::kTextBlockSize + 4 * rez::kLargestDirNameSize, 0);
    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.Files(), (Files{"10001.WAV", "10002.WAV"}));
}

TEST(RezWalk, ListingsLongerThanOneReadBufferAreReadWhole) {
    RezWriter w;
    const auto v = w.AddDirectory(w.Root(), "Voice");
    for (int i = 0; i < 4000; ++i) {  // about 170 KiB of listing
        w.AddResource(v, std::to_string(10000 + i), "WAV", {}, i % 3 ? "" : "said loudly",
                      std::vector<std::uint32_t>(static_cast<std::size_t>(i % 4), 7));
    }
    RezWriter::Layout layout;
    RezHarness h;
    h.WriteAndLoad(w.Build(&layout));
    ASSERT_GT(layout.directories[v].listingSize, 2 * ListingReader::kWindowSize);
    EXPECT_TRUE(h.messages.empty());
    ASSERT_EQ(h.Files().size(), 4000u);
    EXPECT_EQ(h.Files().back(), "13999.WAV");
}

}  // namespace
}  // namespace jibeloom
