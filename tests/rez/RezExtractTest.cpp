// Looking voices up, copying them into private temporary files, and removing
// those files again.

#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "RezHarness.h"
#include "fixtures/RezWriter.h"
#include "support/ScopedEnv.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using test::kDamaged;
using test::RezHarness;

// Where the platform looks for the user's temporary folder first.
#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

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

    RezVoice Entry(int index) const { return h.catalog.VoiceAt(static_cast<std::size_t>(index)); }
    // The voice at `index` copied under `name`; its path, empty on failure.
    std::string Extract(const std::string& name, int index) {
        return h.Keep(h.catalog.ExtractRange(name, Entry(index).position, Entry(index).size)).path;
    }
    std::vector<std::uint8_t> Stored(int index) const {
        const auto all = test::ReadAll(h.Path());
        return {all.begin() + Entry(index).position,
                all.begin() + Entry(index).position + Entry(index).size};
    }

    test::TempDir m_userTmp;
    RezWriter::Layout m_layout;
    RezHarness h;  // its game folder stays outside the user's temporary folder
    test::ScopedEnv m_tmpEnv{kTempVariable, m_userTmp.str().c_str()};
};

TEST_F(RezExtract, FindVoiceIgnoresCaseAndTheFirstOfTwoWins) {
    EXPECT_EQ(h.Find("10002.wav"), 1);
    EXPECT_EQ(h.Find("10001.Wav"), 0);  // not the second "10001.WAV", index 3
    EXPECT_EQ(h.Find("10004.wav"), -1);
    EXPECT_EQ(h.Find(""), -1);
    EXPECT_FALSE(CRezCatalog().FindVoice("10001.wav"));  // nothing loaded

    // Voices of a reload are found too, the lookup having run before it.
    RezWriter w;
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    for (const char* name : {"10001", "10002", "10003", "10001"}) {
        w.AddResource(voice, name, "WAV", test::Bytes(3, 1));
    }
    w.AddResource(voice, "extra", "WAV", {});
    h.WriteAndLoad(w.Build());
    EXPECT_EQ(h.Find("EXTRA.wav"), 4);
}

// Finding and copying in one step: the voice under the caller's name, or why not.
TEST_F(RezExtract, ExtractVoiceCopiesTheFirstOfTheNameOrSaysItIsNotThere) {
    const RezExtraction found = h.catalog.ExtractVoice("10001.Wav");
    ASSERT_TRUE(found) << English(found.message);
    EXPECT_EQ(fs::path(found.path).filename(), "10001.Wav");
    EXPECT_EQ(test::ReadAll(found.path), Stored(0));
    EXPECT_EQ(h.catalog.TempFiles(), std::vector<std::string>{found.path});

    for (const std::string& name : {std::string("10004.wav"), std::string()}) {
        const RezExtraction missing = h.catalog.ExtractVoice(name);
        EXPECT_FALSE(missing);
        EXPECT_EQ(missing.failure, RezExtraction::Failure::NotFound);
        EXPECT_EQ(missing.message, h.catalog.VoiceNotFoundMessage(name));
        EXPECT_TRUE(missing.path.empty());
    }
    EXPECT_EQ(CRezCatalog().ExtractVoice("10001.wav").failure, RezExtraction::Failure::NotFound);
    EXPECT_EQ(h.catalog.TempFiles().size(), 1u);
}

// The voice by its ID, the archive by its name as it is spelt on disk.
TEST_F(RezExtract, NotFoundNamesTheVoiceAndTheArchiveAsFoundOnDisk) {
    const struct {
        const char* onDisk;  // the archive's file name; none: nothing loaded
        const char* voice;
        const char* message;
    } cases[] = {
        {"Vantelle2.rez", "10004.wav", "Voice 10004 is not in Vantelle2.rez."},
        {"VANTELLE2.REZ", "10004.WAV", "Voice 10004 is not in VANTELLE2.REZ."},
        {"vantelle2.Rez", "10004", "Voice 10004 is not in vantelle2.Rez."},
        {"Vantelle2.rez", "music.ogg", "Voice music.ogg is not in Vantelle2.rez."},
        {nullptr, "10004.wav", "Voice 10004 is not in Vantelle2.rez."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onDisk ? c.onDisk : "nothing loaded");
        CRezCatalog catalog;
        test::TempDir game;
        if (c.onDisk != nullptr) {
            fs::copy_file(h.Path(), game.path() / c.onDisk);
            ASSERT_TRUE(catalog.LoadArchive(game.str()).messages.empty());
        }
        EXPECT_EQ(English(catalog.ExtractVoice(c.voice).message), c.message);
        EXPECT_EQ(English(catalog.VoiceNotFoundMessage(c.voice)), c.message);
    }
}

TEST_F(RezExtract, CopiesTheBytesIntoAPrivateFolder) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        const std::string name = std::to_string(10001 + index) + ".wav";
        const std::string path = Extract(name, index);
        EXPECT_TRUE(h.messages.empty());
        EXPECT_EQ(fs::path(path).filename(), name);  // the caller's letter case
        EXPECT_EQ(test::ReadAll(path), Stored(index));
        EXPECT_EQ(h.catalog.TempFiles().back(), path);
    }
    const fs::path folder = h.catalog.TempFolder();
    EXPECT_EQ(folder.parent_path(), m_userTmp.path());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
}

TEST_F(RezExtract, PrivateFolderIsItsOwnersAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "the folder there has the access rights of the profile's temporary folder, "
                    "not a mode of its own";
#else
    Extract("10001.wav", 0);
    const fs::path folder = h.catalog.TempFolder();
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
}

TEST_F(RezExtract, RepeatsRewriteAndDeleteTempFilesRemovesEverything) {
    const std::string first = Extract("10001.wav", 0);
    ASSERT_EQ(Extract("10001.wav", 3), first);  // same name, other bytes: rewritten
    EXPECT_EQ(test::ReadAll(first), Stored(3));
    EXPECT_EQ(h.catalog.TempFiles(), (std::vector<std::string>{first, first}));

    h.catalog.DeleteTempFiles();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(h.catalog.TempFiles().empty());
    h.catalog.DeleteTempFiles();
    EXPECT_TRUE(h.messages.empty());
}

TEST_F(RezExtract, DestructionRemovesThePrivateFolder) {
    std::string folder;
    {
        test::ExposedCatalog other;
        other.LoadArchive(h.dir.str());
        const std::string path = other.ExtractRange("x.wav", Entry(0).position, Entry(0).size).path;
        folder = other.TempFolder();
        ASSERT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(m_userTmp.path()));
}

TEST_F(RezExtract, LinksAndStrangersAreNeverFollowed) {
    const std::string first = Extract("10001.wav", 0);
    const fs::path victim = m_userTmp.path() / "victim";
    { std::ofstream(victim) << "keep me"; }

    // A link planted under the voice's name is replaced, not written through.
    // Symbolic links need a privilege on Windows, and Wine makes none at all.
    fs::remove(first);
    std::error_code linkError;
    fs::create_symlink(victim, first, linkError);
    ASSERT_EQ(Extract("10001.wav", 0), first);
    EXPECT_FALSE(fs::is_symlink(first));
    EXPECT_EQ(test::ReadAll(first), Stored(0));
    EXPECT_EQ(test::ReadAll(victim.string()),
              (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

    // A private folder swept away is replaced by a new one.
    std::error_code swept;  // Windows keeps the folder's open lock file
    fs::remove_all(h.catalog.TempFolder(), swept);
    const std::string second = Extract("10001.wav", 0);
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(h.messages.empty());
    if (linkError) {
        GTEST_SKIP() << "symbolic links cannot be made here: the rest passed, a planted link "
                        "was not tried";
    }
}

// A private folder opened up to others is replaced by a new one.
TEST_F(RezExtract, FolderOpenedUpIsReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "the folder's access there is the profile's, not a mode of ours that could be "
                    "opened up";
#else
    Extract("10001.wav", 0);
    const fs::path folder = h.catalog.TempFolder();
    fs::permissions(folder, fs::perms::all);
    const std::string second = Extract("10001.wav", 0);
    EXPECT_NE(fs::path(second).parent_path(), folder);
    EXPECT_EQ(test::ReadAll(second), Stored(0));
    EXPECT_TRUE(h.messages.empty());
#endif
}

TEST_F(RezExtract, FailuresGiveTheReasonAndRecordNothing) {
    using Failure = RezExtraction::Failure;
    struct Case {
        const char* what;
        std::string name;
        std::uint32_t position, size;
        std::string message;
        Failure failure;
    };
    const std::uint32_t fileSize = m_layout.fileSize;
    const Case cases[] = {
        {"reaching past the end", "a.wav", fileSize - 10, 11, kDamaged, Failure::Damaged},
        {"starting past the end", "a.wav", fileSize + 1, 0, kDamaged, Failure::Damaged},
        {"wrapping around", "a.wav", 0xffffff00u, 0x200, kDamaged, Failure::Damaged},
        {"name with a folder", "../a.wav", 0, 1, "Error writing temp File", Failure::CannotWrite},
        {"name of a folder", "..", 0, 1, "Error writing temp File", Failure::CannotWrite},
        {"empty name", "", 0, 1, "Error writing temp File", Failure::CannotWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.messages.clear();
        const RezExtraction result = h.Keep(h.catalog.ExtractRange(c.name, c.position, c.size));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_TRUE(result.path.empty());
        EXPECT_EQ(h.messages, std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(h.catalog.TempFiles().empty());
    EXPECT_FALSE(fs::exists(m_userTmp.path() / "a.wav"));

    // A voice too large to play is refused before anything is read, also
    // when the archive really is that large (sparse here).
    fs::resize_file(h.Path(), CRezCatalog::kMaxVoiceSize + std::uint64_t{1000});
    h.messages.clear();
    const RezExtraction tooLarge =
        h.Keep(h.catalog.ExtractRange("big.wav", 10, CRezCatalog::kMaxVoiceSize + 1));
    EXPECT_EQ(tooLarge.failure, RezExtraction::Failure::TooLarge);
    EXPECT_EQ(h.messages, std::vector<std::string>{"The voice 'big.wav' is too large to play: "
                                                   "67108865 bytes, more than 64 MiB."});
    h.messages.clear();
    const std::string largest =
        h.Keep(h.catalog.ExtractRange("big.wav", 10, CRezCatalog::kMaxVoiceSize)).path;
    EXPECT_EQ(fs::file_size(largest), CRezCatalog::kMaxVoiceSize);
    EXPECT_TRUE(h.messages.empty());
    h.catalog.DeleteTempFiles();

    // The archive went away after the load.
    fs::remove(h.Path());
    h.messages.clear();
    EXPECT_EQ(Extract("10001.wav", 0), "");
    EXPECT_EQ(h.messages,
              std::vector<std::string>{"Error opening: " + h.Path() + " (does not exist)"});
    EXPECT_EQ(h.catalog.ExtractVoice("10001.wav").failure, RezExtraction::Failure::CannotOpen);
    EXPECT_TRUE(h.catalog.TempFiles().empty());
}

// A write that stops half way (here: the file size limit) leaves no partial copy.
TEST_F(RezExtract, FailedWriteRemovesThePartialFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to make a write fail part-way";
#else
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

    EXPECT_EQ(result, "");
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error writing temp File"});
    EXPECT_TRUE(h.catalog.TempFiles().empty());
    EXPECT_FALSE(fs::exists(fs::path(h.catalog.TempFolder()) / "10002.wav"));
#endif
}

// An unusable TMPDIR is passed over for the system's temporary folder.
TEST_F(RezExtract, UnusableTmpdirFallsBackToTheSystemFolder) {
    const std::string file = (m_userTmp.path() / "plain-file").string();
    { std::ofstream(file) << "x"; }
    const std::string missing = (m_userTmp.path() / "missing").string();
#ifdef _WIN32
    // There an unusable TMP gives way to the profile's own temporary folder.
    const fs::path local = m_userTmp.path() / "Local";
    fs::create_directories(local / "Temp");
    test::ScopedEnv profile("LOCALAPPDATA", local.string().c_str());
    const fs::path systemFolder = local / "Temp";
    const char* const unusable[] = {missing.c_str(), file.c_str()};
#else
    const fs::path systemFolder = "/tmp";
    const char* const unusable[] = {"", missing.c_str(), file.c_str(), "/proc"};
#endif
    for (const char* tmpdir : unusable) {
        SCOPED_TRACE(tmpdir);
        test::ScopedEnv env(kTempVariable, tmpdir);
        CRezCatalog catalog;
        catalog.LoadArchive(h.dir.str());
        const std::string path = catalog.ExtractVoice("10001.wav").path;
        EXPECT_EQ(fs::path(path).parent_path().parent_path(), systemFolder);
        EXPECT_EQ(test::ReadAll(path), Stored(0));
    }
    EXPECT_TRUE(h.messages.empty());
}

}  // namespace
}  // namespace jibeloom
