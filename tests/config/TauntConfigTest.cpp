#include "config/TauntConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

const std::string kFile =
    "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\nbind x \"say hi\"\r\n\"TauntHARM2\" "
    "\"10002\"\r\n\"TauntUnity3\" \"10003\"\r\n";

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t EntryCount(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

class TauntConfigTest : public ::testing::Test {
protected:
    void SetUp() override { config.m_pDlg = &slots; }

    fs::path File() const { return dir.path() / "autoexec.cfg"; }

    test::TempDir dir;
    CTauntSlots slots;
    CTauntConfig config;
};

TEST_F(TauntConfigTest, LoadSetsTheSlotsThatHaveLines) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(config.LoadTaunts(dir.str()));
    EXPECT_EQ(slots.m_strTauntDM0, "10000");
    EXPECT_EQ(slots.m_strTauntHARM2, "10002");
    EXPECT_EQ(slots.m_strTauntUnity3, "10003");
    EXPECT_EQ(slots.m_strTauntDM1, "");
    // A folder given with its separator names the same file.
    slots = {};
    ASSERT_TRUE(config.LoadTaunts(dir.str() + "/"));
    EXPECT_EQ(slots.m_strTauntDM0, "10000");
}

TEST_F(TauntConfigTest, FileIsFoundWhateverItsLetterCaseAndSavedInPlace) {
    for (const char* name : {"AUTOEXEC.CFG", "Autoexec.cfg"}) {
        SCOPED_TRACE(name);
        test::TempDir folder;
        WriteFile(folder.path() / name, kFile);
        slots = {};
        ASSERT_TRUE(config.LoadTaunts(folder.str()));
        EXPECT_EQ(slots.m_strTauntDM0, "10000");
        slots.m_strTauntDM0 = "13757";
        ASSERT_TRUE(config.SaveTaunts(folder.str())) << config.GetLastError();
        EXPECT_EQ(EntryCount(folder.path()), 1u);  // no second file beside it
        EXPECT_NE(ReadFile(folder.path() / name).find("\"TauntDM0\" \"13757\"\r\n"),
                  std::string::npos);
    }
}

TEST_F(TauntConfigTest, MissingFileOrFolderReadsAndWritesNothing) {
    slots.m_strTauntDM0 = "13757";
    EXPECT_FALSE(config.LoadTaunts(dir.str()));
    EXPECT_EQ(config.GetLastError(),
              "Could not read 'autoexec.cfg': the file is not in the game folder.");
    EXPECT_FALSE(config.SaveTaunts(dir.str()));
    EXPECT_EQ(config.GetLastError(),
              "Could not write 'autoexec.cfg': the file is not in the game folder.");
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(slots.m_strTauntDM0, "13757");

    // No game folder: the file in the current folder is neither read nor written.
    WriteFile(File(), kFile);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const bool loaded = config.LoadTaunts("");
    const std::string loadError = config.GetLastError();
    const bool saved = config.SaveTaunts("");
    const std::string saveError = config.GetLastError();
    fs::current_path(previous);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saved);
    EXPECT_EQ(loadError, "Could not read 'autoexec.cfg': no game folder is set.");
    EXPECT_EQ(saveError, "Could not write 'autoexec.cfg': no game folder is set.");
    EXPECT_EQ(slots.m_strTauntDM0, "13757");
    EXPECT_EQ(ReadFile(File()), kFile);
}

TEST_F(TauntConfigTest, NotARegularFileIsRefused) {
    fs::create_directory(File());
    EXPECT_FALSE(config.LoadTaunts(dir.str()));
    EXPECT_EQ(config.GetLastError(), "Could not read 'autoexec.cfg': it is not a regular file.");
    slots.m_strTauntDM0 = "1";
    EXPECT_FALSE(config.SaveTaunts(dir.str()));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(TauntConfigTest, SaveRewritesChangedLinesAndReadsBack) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(config.LoadTaunts(dir.str()));
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntHARM2 = "7";
    slots.m_strTauntDM3 = "12000";  // no line for it: nothing is added
    ASSERT_TRUE(config.SaveTaunts(dir.str())) << config.GetLastError();
    EXPECT_EQ(ReadFile(File()),
              "// Vantelle start-up\r\n\"TauntDM0\" \"13757\"\r\nbind x \"say hi\"\r\n"
              "\"TauntHARM2\" \"7\"\r\n\"TauntUnity3\" \"10003\"\r\n");
    CTauntSlots back;
    config.m_pDlg = &back;
    ASSERT_TRUE(config.LoadTaunts(dir.str()));
    EXPECT_EQ(back.m_strTauntDM0, "13757");
    EXPECT_EQ(back.m_strTauntHARM2, "7");
    EXPECT_EQ(back.m_strTauntDM3, "");
}

TEST_F(TauntConfigTest, UnchangedSaveLeavesTheFileItself) {
    WriteFile(File(), "\"TauntDM0\" \"00042\"\r\n\"TauntDM1\"  13757 \n");
    const auto before = fs::last_write_time(File());
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    slots.m_strTauntDM0 = "42";
    slots.m_strTauntDM1 = "13757";
    ASSERT_TRUE(config.SaveTaunts(dir.str())) << config.GetLastError();
    struct stat after {};
    ASSERT_EQ(stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, st.st_ino);  // not even replaced by an equal copy
    EXPECT_EQ(fs::last_write_time(File()), before);
    EXPECT_EQ(ReadFile(File()), "\"TauntDM0\" \"00042\"\r\n\"TauntDM1\"  13757 \n");
}

TEST_F(TauntConfigTest, ReadOnlyFileStaysUntouchedEvenForRoot) {
    WriteFile(File(), kFile);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    slots.m_strTauntDM0 = "13757";
    EXPECT_FALSE(config.SaveTaunts(dir.str()));
    EXPECT_EQ(config.GetLastError(), "Could not write 'autoexec.cfg': the file is read-only.");
    EXPECT_EQ(ReadFile(File()), kFile);
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST_F(TauntConfigTest, SaveKeepsPermissionsAndFollowsASymbolicLink) {
    const fs::path real = dir.path() / "real";
    fs::create_directory(real);
    WriteFile(real / "autoexec.cfg", kFile);
    fs::permissions(real / "autoexec.cfg",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real / "autoexec.cfg", File());

    slots.m_strTauntDM0 = "13757";
    ASSERT_TRUE(config.SaveTaunts(dir.str())) << config.GetLastError();
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(fs::status(real / "autoexec.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(ReadFile(real / "autoexec.cfg").find("\"TauntDM0\" \"13757\"\r\n"),
              std::string::npos);
    EXPECT_EQ(EntryCount(real), 1u);
    EXPECT_EQ(EntryCount(dir.path()), 2u);  // the link and the folder, nothing more
}

TEST_F(TauntConfigTest, FailedReplacementLeavesTheOldFileAndNoTemporaryOne) {
    using Step = CAtomicFileWriter::Step;
    WriteFile(File(), kFile);
    slots.m_strTauntDM0 = "13757";
    for (Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        config.m_writer.m_failAt = step;
        EXPECT_FALSE(config.SaveTaunts(dir.str()));
        EXPECT_EQ(config.GetLastError(), "Could not write 'autoexec.cfg': input/output error.");
        EXPECT_EQ(ReadFile(File()), kFile);
        EXPECT_EQ(EntryCount(dir.path()), 1u);
    }
    config.m_writer.m_failAt.reset();
    EXPECT_TRUE(config.SaveTaunts(dir.str()));
    EXPECT_TRUE(config.GetLastError().empty());
}

TEST_F(TauntConfigTest, SlotWithoutAVoiceIdIsNotWritten) {
    WriteFile(File(), kFile);
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntHARM2 = "abc";
    EXPECT_FALSE(config.SaveTaunts(dir.str()));
    EXPECT_EQ(config.GetLastError(),
              "Could not write 'autoexec.cfg': the taunt HARM2 holds no voice ID.");
    EXPECT_EQ(ReadFile(File()), kFile);
}

TEST(AtomicFileWriter, ReplacesContentWithAFreshlyCreatedFile) {
    test::TempDir dir;
    const fs::path target = dir.path() / "f";
    WriteFile(target, "old");
    // A file where a predictable temporary name would be is never used.
    WriteFile(dir.path() / ".f.tmp", "bait");
    CAtomicFileWriter writer;
    ASSERT_TRUE(writer.Replace(target.string(), std::string(100000, 'n')));
    EXPECT_EQ(ReadFile(target), std::string(100000, 'n'));
    EXPECT_EQ(ReadFile(dir.path() / ".f.tmp"), "bait");
    EXPECT_EQ(EntryCount(dir.path()), 2u);

    EXPECT_FALSE(writer.Replace((dir.path() / "missing").string(), "x"));
    EXPECT_EQ(writer.Error(), "the file does not exist");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace jibeloom
