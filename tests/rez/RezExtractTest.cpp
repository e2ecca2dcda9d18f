// Looking voices up, copying them into private temporary files, and removing
// those files again.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RezHarness.h"
#include "rez/RezWriter.h"
#include "support/ScopedEnv.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using test::kDamaged;
using test::RezHarness;

// Every test gets a temporary folder of its own in place of the user's.
class RezExtract : public ::testing::Test {
protected:
    void SetUp() override {
        RezWriter w;
        const auto voice = w.AddDirectory(w.Root(), "Voice");
        w.AddResource(voice, "10001", "WAV", test::Bytes(100, 1));
        w.AddResource(voice, "10002", "WAV",
                      test::Bytes(2 * CRezCatalog::kCopyBlockSize + 1000, 2));  // three copy blocks
        w.AddResource(voice, "10003", "WAV", {});
        w.AddResource(w.AddDirectory(w.Root(), "Voice"), "10001", "WAV", test::Bytes(5, 5));
        h.WriteAndLoad(w.Build(&m_layout));
        ASSERT_TRUE(h.messages.empty());
    }

    const CRezEntry& Entry(int index) const { return h.catalog.m_aDirs.at(0).m_aEntries.at(index); }
    std::string Extract(const std::string& name, int index) {
        return h.catalog.ExtractEntry(name, Entry(index).m_nPos, Entry(index).m_nSize);
    }
    std::vector<std::uint8_t> Stored(int index) const {
        const auto all = test::ReadAll(h.Path());
        return {all.begin() + Entry(index).m_nPos,
                all.begin() + Entry(index).m_nPos + Entry(index).m_nSize};
    }

    test::TempDir m_userTmp;
    RezWriter::Layout m_layout;
    RezHarness h;  // its game folder stays outside the user's temporary folder
    test::ScopedEnv m_tmpEnv{"TMPDIR", m_userTmp.str().c_str()};
};

TEST_F(RezExtract, FindEntryIgnoresCaseAndTheFirstOfTwoWins) {
    EXPECT_EQ(h.catalog.FindEntry("10002.wav"), 1);
    EXPECT_EQ(h.catalog.FindEntry("10001.Wav"), 0);  // not the second "10001.WAV", index 3
    EXPECT_EQ(h.catalog.FindEntry("10004.wav"), -1);
    EXPECT_EQ(h.catalog.FindEntry(""), -1);
    EXPECT_EQ(CRezCatalog().FindEntry("10001.wav"), -1);  // nothing loaded

    // Entries added by hand are found too.
    h.catalog.m_aDirs[0].m_aEntries.push_back(CRezEntry{0, 0, 0, 0, "extra.WAV", "WAV"});
    EXPECT_EQ(h.catalog.FindEntry("EXTRA.wav"), 4);
}

TEST_F(RezExtract, CopiesTheBytesIntoAPrivateFolder) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        const std::string name = std::to_string(10001 + index) + ".wav";
        const std::string path = Extract(name, index);
        EXPECT_TRUE(h.messages.empty());
        EXPECT_EQ(fs::path(path).filename(), name);  // the caller's letter case
        EXPECT_EQ(test::ReadAll(path), Stored(index));
        EXPECT_EQ(h.catalog.m_aTempFiles.back(), path);
    }
    const fs::path folder = h.catalog.TempFolder();
    EXPECT_EQ(folder.parent_path(), m_userTmp.path());
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RezExtract, RepeatsRewriteAndDeleteTempFilesRemovesEverything) {
    const std::string first = Extract("10001.wav", 0);
    ASSERT_EQ(Extract("10001.wav", 3), first);  // same name, other bytes: rewritten
    EXPECT_EQ(test::ReadAll(first), Stored(3));
    EXPECT_EQ(h.catalog.m_aTempFiles, (std::vector<std::string>{first, first}));

    h.catalog.DeleteTempFiles();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(h.catalog.m_aTempFiles.empty());
    h.catalog.DeleteTempFiles();
    EXPECT_TRUE(h.messages.empty());
}

TEST_F(RezExtract, DestructionRemovesThePrivateFolder) {
    std::string folder;
    {
        CRezCatalog other;
        other.LoadArchive(h.dir.str());
        const std::string path = other.ExtractEntry("x.wav", Entry(0).m_nPos, Entry(0).m_nSize);
        folder = other.TempFolder();
        ASSERT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(m_userTmp.path()));
}

TEST_F(RezExtract, LinksAndStrangersAreNeverFollowed) {
    const std::string first = Extract("10001.wav", 0);
    const fs::path folder = h.catalog.TempFolder();
    const fs::path victim = m_userTmp.path() / "victim";
    { std::ofstream(victim) << "keep me"; }

    // A link planted under the voice's name is replaced, not written through.
    fs::remove(first);
    fs::create_symlink(victim, first);
    ASSERT_EQ(Extract("10001.wav", 0), first);
    EXPECT_FALSE(fs::is_symlink(first));
    EXPECT_EQ(test::ReadAll(first), Stored(0));
    EXPECT_EQ(test::ReadAll(victim.string()),
              (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

    // A private folder swept away or opened up is replaced by a new one.
    fs::permissions(folder, fs::perms::all);
    const std::string second = Extract("10001.wav", 0);
    EXPECT_NE(fs::path(second).parent_path(), folder);
    fs::remove_all(h.catalog.TempFolder());
    const std::string third = Extract("10001.wav", 0);
    EXPECT_TRUE(fs::exists(third));
    EXPECT_TRUE(h.messages.empty());
}

TEST_F(RezExtract, FailuresReturnTheNameAndRecordNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::uint32_t position, size;
        std::string message;
    };
    const std::uint32_t fileSize = m_layout.fileSize;
    const Case cases[] = {
        {"reaching past the end", "a.wav", fileSize - 10, 11, kDamaged},
        {"starting past the end", "a.wav", fileSize + 1, 0, kDamaged},
        {"wrapping around", "a.wav", 0xffffff00u, 0x200, kDamaged},
        {"name with a folder", "../a.wav", 0, 1, "Error writing temp File"},
        {"name of a folder", "..", 0, 1, "Error writing temp File"},
        {"empty name", "", 0, 1, "Error writing temp File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.messages.clear();
        EXPECT_EQ(h.catalog.ExtractEntry(c.name, c.position, c.size), c.name);
        EXPECT_EQ(h.messages, std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(h.catalog.m_aTempFiles.empty());
    EXPECT_FALSE(fs::exists(m_userTmp.path() / "a.wav"));

    // No temporary folder to be had.
    const std::string file = (m_userTmp.path() / "plain-file").string();
    { std::ofstream(file) << "x"; }
    setenv("TMPDIR", file.c_str(), 1);
    h.messages.clear();
    EXPECT_EQ(Extract("10001.wav", 0), "10001.wav");
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error writing temp File"});

    // The archive went away after the load.
    setenv("TMPDIR", m_userTmp.str().c_str(), 1);
    fs::remove(h.Path());
    h.messages.clear();
    EXPECT_EQ(Extract("10001.wav", 0), "10001.wav");
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error opening: " + h.Path()});
    EXPECT_TRUE(h.catalog.m_aTempFiles.empty());
}

// A write that stops half way (here: the file size limit) leaves no partial copy.
TEST_F(RezExtract, FailedWriteRemovesThePartialFile) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = CRezCatalog::kCopyBlockSize + 100;  // fails in the second block
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    const std::string result = Extract("10002.wav", 1);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_EQ(result, "10002.wav");
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error writing temp File"});
    EXPECT_TRUE(h.catalog.m_aTempFiles.empty());
    EXPECT_TRUE(fs::is_empty(h.catalog.TempFolder()));
}

}  // namespace
}  // namespace jibeloom
