/*
 * Runs the loading and saving of the taunt lines in autoexec.cfg against real files in temporary
 * folders, and compares the bytes, messages and folder contents left behind. The fixture keeps one
 * set of slots, one config and the last result, so a test writes a file, loads or fills the slots,
 * saves, and reads the file back. Failures and writes by other programs are played at named steps
 * of a save, through a function that the writer calls there. ConfigWith supplies a clock by which
 * files are long settled, while the test of waiting steps its own. Cases that a system cannot
 * produce are skipped.
 */
#include "config/TauntConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/StepsAt.h"
#include "support/EnglishText.h"
#include "support/FileBytes.h"
#include "support/FileClocks.h"
#include "support/ScopedUserRights.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

// Three taunt lines with CRLF ends, and a comment and a bind line among them, so that a save that
// disturbs foreign lines or line ends shows. Many tests look for 10000 in it and put 13757 there,
// which has as many characters and moves no other byte.
const std::string kFile =
    "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\nbind x \"say hi\"\r\n\"TauntHARM2\" "
    "\"10002\"\r\n\"TauntUnity3\" \"10003\"\r\n";

// Binary mode keeps the CRLF of the test texts as it is; in text mode Windows would put another CR
// before each LF. An existing file is truncated and keeps its identity, so this is also a write in
// place.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using test::ReadFile;

// Counts the names directly in the folder, hidden ones and links included, without entering
// subfolders. Tests use it to show that no temporary file is left.
std::size_t EntryCount(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The file's identity on its volume, which a replacement by rename changes.
std::uint64_t FileId(const fs::path& path) {
#ifdef _WIN32
    // No access rights are needed to query the identity, and sharing everything keeps this handle
    // from getting in the way of others.
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // Zeroed first, so that a failed open gives id 0 and not stray memory. The short circuit below
    // keeps the query off an invalid handle.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    EXPECT_TRUE(ok) << path;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. A
    // high half of 1 and a low half of 2 give 0x100000002.
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
#else
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return static_cast<std::uint64_t>(st.st_ino);
#endif
}

// Makes a file or folder look older than a save under way.
void BackDate(const fs::path& path) {
    // Old enough for a save to take a leftover for abandoned; one made just before the save must
    // be kept, as it may belong to a save under way.
    constexpr auto kAge = std::chrono::minutes(2);
#ifdef _WIN32
    if (fs::is_directory(path)) {
        // std::filesystem opens a folder there as if it were a file, and fails.
        const HANDLE folder =
            CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        // A fatal assertion returns from this helper only; the calling test goes on.
        ASSERT_NE(folder, INVALID_HANDLE_VALUE) << path;
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        // Ten million units make a second, so two minutes are 1,200,000,000 of them. The halves
        // are joined for the subtraction, which may borrow from the high one, and split again
        // below.
        const std::uint64_t ticks =  // 100 ns units
            ((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime) -
            std::chrono::duration_cast<std::chrono::seconds>(kAge).count() * 10'000'000ull;
        const FILETIME old{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        // The null pointers leave the creation and access times alone; only the time of the last
        // write moves.
        EXPECT_TRUE(SetFileTime(folder, nullptr, nullptr, &old)) << path;
        CloseHandle(folder);
        return;
    }
#endif
    fs::last_write_time(path, fs::file_time_type::clock::now() - kAge);
}

// Symbolic links need a privilege on Windows, and Wine makes none at all.
bool MakeSymlink(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    // The error_code form reports a refusal without throwing, so that the caller can skip what
    // needs a link.
    fs::create_symlink(target, link, ec);
    return !ec;
}
constexpr const char* kNoSymlinks = "symbolic links cannot be made here";

// A config whose writer acts at its steps as `steps` say (none: it just
// goes on). Its saves never wait for a file to settle, nor do the fixture's:
// to them every file is long left alone.
CTauntConfig ConfigWith(test::StepAction steps) {
    CTauntConfig::Options options;
    options.clock = &test::SettledFileClock::Instance();
    // An empty function is not installed, as calling one would throw std::bad_function_call in the
    // middle of a save.
    if (steps) {
        options.writer.SetSteps(test::StepsAt(std::move(steps)));
    }
    return CTauntConfig(std::move(options));
}

// A writer whose step `failing` fails with an I/O error; none: every step goes on.
test::StepAction FailingAt(std::optional<WriteStep> failing) {
    // An empty optional compares unequal to every step, so then none fails. Otherwise the step
    // fails each time it is reached, in a retry as well.
    return [failing](WriteStep step, const std::string&) { return step == failing ? EIO : 0; };
}

// A writer that runs `write` once the new bytes are on the disk, before the
// check that the target still holds what was read.
test::StepAction RunningBeforeCheck(std::function<void(const std::string& target)> write) {
    // The function itself is moved into the closure, but what it captured by reference must
    // outlive the save. It runs once in each attempt that gets this far, and the 0 lets the
    // attempt go on to the check.
    return [write = std::move(write)](WriteStep step, const std::string& target) {
        if (step == WriteStep::OnDisk) {
            write(target);
        }
        return 0;
    };
}

// GoogleTest makes a new fixture for each test, so folder, slots and config do not carry over
// between tests. Within a test they do: Load fills the slots that Save then writes, and both
// overwrite `error`. Tests that call SaveTaunts themselves set `save` but leave `error` at its
// older text, so they look at `save.error`.
class TauntConfigTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.path() / "autoexec.cfg"; }

    // Loads into `slots`, which a failed load leaves as they were.
    bool Load(const std::string& folder) {
        CTauntLoadResult result = config.LoadTaunts(folder);
        // Set after a success too, when the text is empty, so that an older message cannot linger.
        error = English(result.error);
        foundFile = result.foundFile;
        if (result.taunts) {
            slots = *result.taunts;
        }
        return result.taunts.has_value();
    }
    bool Save(const std::string& folder) {
        // No mask is given here; tests that save only some of the slots call SaveTaunts
        // themselves.
        save = config.SaveTaunts(folder, slots);
        error = English(save.error);
        return save.saved;
    }

    // autoexec.cfg as a symbolic link to real/autoexec.cfg, which only its
    // owner may write and its group read; false when no link can be made.
    bool LinkToARealFile(const fs::path& real) const {
        fs::create_directory(real);
        WriteFile(real / "autoexec.cfg", kFile);
        // Mode 0640 differs from the 0600 of a temporary file, so a save that did not carry the
        // permissions over would show.
        fs::permissions(real / "autoexec.cfg",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        return MakeSymlink(real / "autoexec.cfg", File());
    }

    // Declared first and so destroyed last, after the config that works in it.
    test::TempDir dir;
    CTauntSlots slots;
    // The braces give an empty StepAction, so no step acts.
    CTauntConfig config = ConfigWith({});
    std::string error;  // of the last load or save
    bool foundFile = false;
    CTauntSaveResult save;
};

// A slot without a line comes out empty, which DM1 shows. The slots are cleared before the second
// load, so its value can only come from the file.
TEST_F(TauntConfigTest, LoadSetsTheSlotsThatHaveLines) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(Load(dir.str()));
    EXPECT_EQ(slots.m_strTauntDM0, "10000");
    EXPECT_EQ(slots.m_strTauntHARM2, "10002");
    EXPECT_EQ(slots.m_strTauntUnity3, "10003");
    EXPECT_EQ(slots.m_strTauntDM1, "");
    // A folder given with its separator names the same file.
    slots = {};
    ASSERT_TRUE(Load(dir.str() + "/"));
    EXPECT_EQ(slots.m_strTauntDM0, "10000");
}

// The lookup ignores letter case, and the save must go to the name it found. Writing to a fixed
// autoexec.cfg would leave two files on a case-sensitive volume.
TEST_F(TauntConfigTest, FileIsFoundWhateverItsLetterCaseAndSavedInPlace) {
    for (const char* name : {"AUTOEXEC.CFG", "Autoexec.cfg"}) {
        SCOPED_TRACE(name);
        test::TempDir folder;
        WriteFile(folder.path() / name, kFile);
        // Cleared so that a value from the first name cannot make the second one pass.
        slots = {};
        ASSERT_TRUE(Load(folder.str()));
        EXPECT_EQ(slots.m_strTauntDM0, "10000");
        slots.m_strTauntDM0 = "13757";
        ASSERT_TRUE(Save(folder.str())) << error;
        EXPECT_EQ(EntryCount(folder.path()), 1u);  // no second file beside it
        EXPECT_NE(ReadFile(folder.path() / name).find("\"TauntDM0\" \"13757\"\r\n"),
                  std::string::npos);
    }
}

TEST_F(TauntConfigTest, MissingFileOrFolderReadsAndWritesNothing) {
    // Set before the failing load, so that its survival shows that a failed load leaves the slots
    // alone.
    slots.m_strTauntDM0 = "13757";
    EXPECT_FALSE(Load(dir.str()));
    EXPECT_EQ(error, "Could not read 'autoexec.cfg': the file is not in the game folder.");
    EXPECT_FALSE(Save(dir.str()));
    EXPECT_EQ(error, "Could not write 'autoexec.cfg': the file is not in the game folder.");
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(slots.m_strTauntDM0, "13757");

    // No game folder: the file in the current folder is neither read nor written.
    WriteFile(File(), kFile);
    // An empty folder joined to the file name would give a path relative to the current folder, so
    // the file is put exactly there. The current folder belongs to the whole process, so the
    // results are collected and the old folder restored before anything is checked.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const bool loaded = Load("");
    const std::string loadError = error;
    const bool saved = Save("");
    const std::string saveError = error;
    fs::current_path(previous);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saved);
    EXPECT_EQ(loadError, "Could not read 'autoexec.cfg': no game folder is set.");
    EXPECT_EQ(saveError, "Could not write 'autoexec.cfg': no game folder is set.");
    EXPECT_EQ(slots.m_strTauntDM0, "13757");
    EXPECT_EQ(ReadFile(File()), kFile);
}

TEST_F(TauntConfigTest, NotARegularFileIsRefused) {
    // A folder takes the file's name: the name is found and only its kind is wrong. The save may
    // neither write to it nor replace it.
    fs::create_directory(File());
    EXPECT_FALSE(Load(dir.str()));
    EXPECT_EQ(error, "Could not read 'autoexec.cfg': it is not a regular file.");
    slots.m_strTauntDM0 = "1";
    EXPECT_FALSE(Save(dir.str()));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(TauntConfigTest, FileOverTheSizeLimitIsRefusedWithItsSize) {
    // A sparse file: its size is real, its bytes take no room and are never read.
    { std::ofstream(File(), std::ios::binary) << kFile; }
    // One byte over is enough. The message rounds the size up, so 268,435,457 bytes read as 256.1
    // MiB; rounded down it would say that 256 MiB is larger than 256 MiB.
    fs::resize_file(File(), kMaxTauntFileBytes + 1);
    slots.m_strTauntDM0 = "13757";
    EXPECT_FALSE(Load(dir.str()));
    EXPECT_TRUE(foundFile);
    EXPECT_EQ(error,
              "Could not read 'autoexec.cfg': it is 256.1 MiB, larger than the limit of 256 MiB.");
    EXPECT_FALSE(Save(dir.str()));
    EXPECT_EQ(error,
              "Could not write 'autoexec.cfg': it is 256.1 MiB, larger than the limit of 256 MiB.");
    EXPECT_EQ(slots.m_strTauntDM0, "13757");
    EXPECT_EQ(fs::file_size(File()), kMaxTauntFileBytes + 1);
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// A longer value makes the file grow, so the limit holds for the size read and for the size to be
// written. With a limit of 15 the line loads, but 13757 in place of 1 adds four bytes, and the 19
// are refused.
TEST_F(TauntConfigTest, SizeLimitHoldsForTheFileAndForItsRewrite) {
    const std::string line = "\"TauntDM0\" \"1\"\n";  // 15 bytes; 19 when saved as 13757
    struct Case {
        const char* what;
        std::uintmax_t limit;
        std::string loadError;  // empty: loads
        std::string saveError;  // empty: saves
    };
    const Case cases[] = {
        {"file and rewrite within", 19, "", ""},
        {"file at the limit, rewrite over it", 15, "",
         "Could not write 'autoexec.cfg': it would be 19 bytes, larger than the limit of 15 "
         "bytes."},
        {"file over the limit", 14,
         "Could not read 'autoexec.cfg': it is 15 bytes, larger than the limit of 14 bytes.",
         "Could not write 'autoexec.cfg': it is 15 bytes, larger than the limit of 14 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), line);
        CTauntConfig::Options options;
        options.maxFileBytes = c.limit;
        config = CTauntConfig(std::move(options));
        slots = {};
        EXPECT_EQ(Load(dir.str()), c.loadError.empty());
        EXPECT_EQ(error, c.loadError);
        // A refused load leaves the slot as cleared above; a good one gives the 1 of the line.
        EXPECT_EQ(slots.m_strTauntDM0, c.loadError.empty() ? "1" : "");
        slots.m_strTauntDM0 = "13757";
        EXPECT_EQ(Save(dir.str()), c.saveError.empty());
        EXPECT_EQ(error, c.saveError);
        EXPECT_EQ(ReadFile(File()), c.saveError.empty() ? "\"TauntDM0\" \"13757\"\n" : line);
    }
}

// The comment, the bind line, the CRLF ends and the Unity line must come through byte for byte,
// while 10002 shrinks to 7. The file is then read into a result of its own, so that leftovers in
// `slots` cannot make the check pass.
TEST_F(TauntConfigTest, SaveRewritesChangedLinesAndReadsBack) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(Load(dir.str()));
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntHARM2 = "7";
    slots.m_strTauntDM3 = "12000";  // no line for it: nothing is added
    ASSERT_TRUE(Save(dir.str())) << error;
    EXPECT_EQ(ReadFile(File()),
              "// Vantelle start-up\r\n\"TauntDM0\" \"13757\"\r\nbind x \"say hi\"\r\n"
              "\"TauntHARM2\" \"7\"\r\n\"TauntUnity3\" \"10003\"\r\n");
    const CTauntLoadResult read = config.LoadTaunts(dir.str());
    ASSERT_TRUE(read.taunts);
    const CTauntSlots& back = *read.taunts;
    EXPECT_EQ(back.m_strTauntDM0, "13757");
    EXPECT_EQ(back.m_strTauntHARM2, "7");
    EXPECT_EQ(back.m_strTauntDM3, "");
}

// Values are compared as numbers and not as text: 00042 in the file equals 42 in the slot, and the
// unquoted 13757 with its odd spacing counts as well. Nothing is rewritten just to tidy its form.
// The id would give away a replacement by a copy, and the time a rewrite in place.
TEST_F(TauntConfigTest, UnchangedSaveLeavesTheFileItself) {
    WriteFile(File(), "\"TauntDM0\" \"00042\"\r\n\"TauntDM1\"  13757 \n");
    const auto before = fs::last_write_time(File());
    const std::uint64_t id = FileId(File());
    slots.m_strTauntDM0 = "42";
    slots.m_strTauntDM1 = "13757";
    ASSERT_TRUE(Save(dir.str())) << error;
    EXPECT_EQ(FileId(File()), id);  // not even replaced by an equal copy
    EXPECT_EQ(fs::last_write_time(File()), before);
    EXPECT_EQ(ReadFile(File()), "\"TauntDM0\" \"00042\"\r\n\"TauntDM1\"  13757 \n");
}

// Root passes the permission checks, and a rename over the file needs rights on its folder alone,
// so neither would stop this save. The refusal has to come from a look at the mode, here 0444.
TEST_F(TauntConfigTest, ReadOnlyFileStaysUntouchedEvenForRoot) {
    WriteFile(File(), kFile);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    slots.m_strTauntDM0 = "13757";
    EXPECT_FALSE(Save(dir.str()));
    EXPECT_EQ(error, "Could not write 'autoexec.cfg': the file is read-only.");
    EXPECT_EQ(ReadFile(File()), kFile);
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// The new file must take the real file's place in the real file's folder. A rename onto the link
// would turn the link into a plain file and leave the real one with its old values.
TEST_F(TauntConfigTest, SaveFollowsASymbolicLink) {
    const fs::path real = dir.path() / "real";
    if (!LinkToARealFile(real)) {
        GTEST_SKIP() << kNoSymlinks;
    }

    slots.m_strTauntDM0 = "13757";
    ASSERT_TRUE(Save(dir.str())) << error;
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(ReadFile(real / "autoexec.cfg").find("\"TauntDM0\" \"13757\"\r\n"),
              std::string::npos);
    EXPECT_EQ(EntryCount(real), 1u);
    EXPECT_EQ(EntryCount(dir.path()), 2u);  // the link and the folder, nothing more
}

TEST_F(TauntConfigTest, SaveKeepsPermissionsThroughASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps only a read-only flag, which "
                    "ReadOnlyFileStaysUntouchedEvenForRoot checks";
#else
    const fs::path real = dir.path() / "real";
    if (!LinkToARealFile(real)) {
        GTEST_SKIP() << kNoSymlinks;
    }

    slots.m_strTauntDM0 = "13757";
    ASSERT_TRUE(Save(dir.str())) << error;
    // The replacement starts as an owner-only file, so the group's read right seen here must have
    // been copied from the old one.
    EXPECT_EQ(fs::status(real / "autoexec.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

#ifdef __linux__
// An access ACL in the kernel's extended-attribute form: a version, then
// (tag, permissions, id) entries sorted by tag.
std::string Acl(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string bytes;
    // Writes the low `size` bytes of a value, lowest first, whatever the machine's own byte order.
    // In four bytes 1234, which is 0x04D2, goes out as D2 04 00 00.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    // The version takes 4 bytes and each entry 2 + 2 + 4, so the five entries of the test below
    // make 44 bytes.
    put(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return bytes;
}
// The tags ascend in the order the entries need. Only the entry for a named user has an id of its
// own; the others carry kNoId.
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20, kNoId = 0xFFFFFFFF;
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
    // Ample for the 44 bytes of the ACL used here. A value that does not fit fails with ERANGE and
    // then looks absent, as it does after any other error.
    char buffer[256];
    const ssize_t size = getxattr(path.c_str(), name, buffer, sizeof buffer);
    if (size < 0) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(size));
}

bool SetAttribute(const fs::path& path, const char* name, const std::string& value) {
    // Flags of 0 create the attribute or replace the one that is there.
    return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // Drops the file type and keeps the permission, set-id and sticky bits, so that the result
    // compares with plain octal modes.
    return st.st_mode & 07777;
}
#endif

// With an ACL the group bits of the mode show the mask, 6 here, while the owning group itself has
// only 4. When the ACL cannot be copied, taking over the mode 0660 would hand that group the right
// to write, so 0640 is expected instead.
TEST_F(TauntConfigTest, SaveKeepsExtendedAttributesAndTheAclAndNeverWidensAccess) {
#ifndef __linux__
    GTEST_SKIP() << "extended attributes and POSIX ACLs are Linux's";
#else
    // Owner rw, user 1234 rw, owning group r, nobody else: the mode shows the
    // mask, so it reads 0660 although the group may only read.
    const std::string acl = Acl({{kUserObj, 6, kNoId},
                                 {kUser, 6, 1234},
                                 {kGroupObj, 4, kNoId},
                                 {kMask, 6, kNoId},
                                 {kOther, 0, kNoId}});
    {
        WriteFile(File(), kFile);
        // Both kinds are tried on a spare file first, since a file system may take user attributes
        // and still refuse ACLs.
        if (!SetAttribute(File(), "user.jibeloom-probe", "x") ||
            !SetAttribute(File(), kAccessAcl, acl)) {
            GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes "
                            "or ACLs";
        }
    }
    struct Case {
        const char* what;
        bool withAcl;
        bool folderDefaultAcl;  // the folder would give new files an ACL of its own
        bool aclRefused;
        mode_t mode;  // after the save
    };
    const Case cases[] = {
        {"attribute and ACL kept", true, false, false, 0660},
        {"ACL refused: the group keeps only what it had", true, false, true, 0640},
        {"no ACL: none from the folder's default", false, true, false, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder.path() / "autoexec.cfg";
        WriteFile(file, kFile);
        // Sets the mode whatever the umask made of it. An ACL set afterwards raises the group bits
        // to its mask, so the file then reads 0660.
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        ASSERT_TRUE(SetAttribute(file, "user.comment", "mine"));
        if (c.withAcl) {
            ASSERT_TRUE(SetAttribute(file, kAccessAcl, acl));
        }
        if (c.folderDefaultAcl) {
            // Set after the file was made, so the file itself has no ACL and only files created
            // from now on inherit one. The save's new file does, and must shed it.
            ASSERT_TRUE(SetAttribute(folder.path(), kDefaultAcl, acl));
        }
        const auto aclBefore = Attribute(file, kAccessAcl);

        slots.m_strTauntDM0 = "13757";
        config = ConfigWith([&](WriteStep step, const std::string&) {
            // Only the copying of the ACL is refused; the save must still succeed and bring the
            // other attribute along.
            return step == WriteStep::CopyAcl && c.aclRefused ? EACCES : 0;
        });
        ASSERT_TRUE(Save(folder.str())) << error;
        ASSERT_NE(ReadFile(file).find("\"TauntDM0\" \"13757\""), std::string::npos);
        EXPECT_EQ(Attribute(file, "user.comment"), "mine");
        // An absent ACL reads as nullopt, so the case with the folder's default expects none
        // before the save and none after it.
        EXPECT_EQ(Attribute(file, kAccessAcl), c.aclRefused ? std::nullopt : aclBefore);
        EXPECT_EQ(ModeOf(file), c.mode);
    }
#endif
}

TEST_F(TauntConfigTest, SaveRemovesOnlyOurOwnOldTemporaryFiles) {
    // What a killed save leaves: named as ours, ours, regular, old; with our
    // mark in its name whatever its mode (it may have taken the target's
    // already), with an earlier version's name only in mode 0600. Any other
    // file is the user's, whatever its name.
    struct Entry {
        const char* name;
        bool removed;
        bool recent = false;
        int mode = 0600;
        bool otherOwner = false;
    };
#ifdef _WIN32
    // Ours there are ".<name>.jibeloom-<decimal number>.tmp" (earlier ".<name>.<number>.tmp");
    // Windows keeps no owner or mode to tell them by.
    const Entry entries[] = {
        {".autoexec.cfg.jibeloom-123456.tmp", true},
        {".autoexec.cfg.jibeloom-7.tmp", true},
        {".autoexec.cfg.123456.tmp", true},
        {".autoexec.cfg.7.tmp", true},
        {".autoexec.cfg.jibeloom-123457.tmp", false, true},  // a save under way elsewhere
        {".autoexec.cfg..tmp", false},
        {".autoexec.cfg.jibeloom-.tmp", false},
        {".autoexec.cfg.12a4.tmp", false},
        {".autoexec.cfg.jibeloom-12a4.tmp", false},
        {".autoexec.cfg.123456", false},
        {"autoexec.cfg.123456.tmp", false},
        {".autoexec.cfg.123456.tmpx", false},
        {".other.cfg.123456.tmp", false},
    };
    const char* const ourFolderName = ".autoexec.cfg.jibeloom-12.tmp";
    const char* const ourLinkName = ".autoexec.cfg.jibeloom-34.tmp";
    const char* const linkTarget = "autoexec.cfg.123456.tmp";
#else
    // Six letters or digits must follow the dot or the mark, so endings of five or seven
    // characters, or with a hyphen, are kept. A user's own name may fit the unmarked pattern by
    // chance, as "backup" does with its six letters; there the mode decides, and 0644 keeps it.
    const Entry entries[] = {
        {".autoexec.cfg.jibeloom-Ab3dE9", true},
        {".autoexec.cfg.Ab3dE9", true},  // an earlier version's name
        {".autoexec.cfg.zzzzzz", true},
        {".autoexec.cfg.jibeloom-Ab3dE8", false, true},  // a save under way elsewhere
        {".autoexec.cfg.backup", false, false, 0644},    // the user's own
        {".autoexec.cfg.jibeloom-Ab3dE7", true, false, 0644},  // killed after taking the mode
        {".autoexec.cfg.jibeloom-Ab3dE5", true, false, 0400},
        {".autoexec.cfg.jibeloom-Ab3dE4", true, false, 0755},
        {".autoexec.cfg.Ab3dE7", false, false, 0640},
        {".autoexec.cfg.Ab3dE5", false, false, 0644},
        {".autoexec.cfg.Ab3dE6", false, false, 0600, true},  // another user's
        {".autoexec.cfg.jibeloom-Ab3dE6", false, false, 0600, true},
        {".autoexec.cfg.Ab3dE", false},
        {".autoexec.cfg.jibeloom-Ab3dE", false},
        {".autoexec.cfg.jibeloom-Ab3dE9x", false, false, 0644},
        {".autoexec.cfg.jibeloom-Ab-dE9", false, false, 0644},
        {".autoexec.cfg.jibeloom-", false, false, 0644},
        {".autoexec.cfg.Ab3dE9x", false},
        {".autoexec.cfg.Ab-dE9", false},
        {"autoexec.cfg.Ab3dE9", false},
        {".autoexec.cfg.Ab3dE9.tmp", false},
        {".other.cfg.Ab3dE9", false},
    };
    // A folder and a link get names that would pass as ours. The link points to an ordinary file
    // from the table, which has to survive as well.
    const char* const ourFolderName = ".autoexec.cfg.jibeloom-Dir123";
    const char* const ourLinkName = ".autoexec.cfg.jibeloom-Lnk123";
    const char* const linkTarget = "autoexec.cfg.Ab3dE9";
#endif
    bool linked = true;
    bool chowned = true;
    // Two rounds, as the clean-up must also happen when a save has nothing to write: 10000 is
    // already in the file.
    for (const bool changes : {true, false}) {
        SCOPED_TRACE(changes ? "saving a change" : "saving nothing new");
        test::TempDir folder;
        WriteFile(folder.path() / "autoexec.cfg", kFile);
        std::vector<const Entry*> made;
        for (const Entry& e : entries) {
            const fs::path path = folder.path() / e.name;
            WriteFile(path, "left");
#ifndef _WIN32
            // The mode is set after the writing, since a file of mode 0400 could not be opened for
            // writing, and since the umask would alter a mode given at creation.
            ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(e.mode)), 0);
            // A group id of -1 leaves the group alone. A file that cannot be given away is removed
            // again: still under our own ownership it would be a true leftover, and the row would
            // expect the wrong result.
            if (e.otherOwner && chown(path.c_str(), 1234, static_cast<gid_t>(-1)) != 0) {
                chowned = false;  // only root may give a file away
                fs::remove(path);
                continue;
            }
#endif
            if (!e.recent) {
                BackDate(path);
            }
            // Only the rows really set up are checked and counted below.
            made.push_back(&e);
        }
        // Never a folder, nor a link (or what it points to), whatever its name.
        fs::create_directory(folder.path() / ourFolderName);
        // Made old like the leftovers, so that its age cannot be what spares the folder.
        BackDate(folder.path() / ourFolderName);
        const bool link = MakeSymlink(folder.path() / linkTarget, folder.path() / ourLinkName);
        linked = linked && link;

        slots.m_strTauntDM0 = changes ? "13757" : "10000";
        ASSERT_TRUE(Save(folder.str())) << error;
        for (const Entry* e : made) {
            EXPECT_EQ(fs::exists(folder.path() / e->name), !e->removed) << e->name;
        }
        EXPECT_TRUE(fs::is_directory(folder.path() / ourFolderName));
        // Compared with `link` and not with true, since the link may not exist here.
        EXPECT_EQ(fs::is_symlink(folder.path() / ourLinkName), link);
        // autoexec.cfg, the folder, the link and the kept entries; no new temporary file.
        std::size_t kept = link ? 1 : 0;
        for (const Entry* e : made) {
            kept += e->removed ? 0 : 1;
        }
        // As root on a POSIX system with links, 16 of the 22 rows stay; the link, autoexec.cfg and
        // the folder bring the count to 19.
        EXPECT_EQ(EntryCount(folder.path()), 2 + kept);
    }
    // The skip comes last, so that the checks above have run whether or not links and other owners
    // could be had.
    if (!linked || !chowned) {
        GTEST_SKIP() << (linked ? "not root" : kNoSymlinks)
                     << ": the rest passed, a file of another owner or a link named as ours "
                        "was not tried";
    }
}

#ifndef _WIN32
TEST_F(TauntConfigTest, TemporaryFileIsOwnerOnlyUntilItTakesTheFilesPlace) {
    // A save killed before the rename leaves a file that the next one knows as its own.
    WriteFile(File(), kFile);
    // Wider than the 0600 expected of the temporary file, so the one mode cannot pass for the
    // other.
    ASSERT_EQ(chmod(File().c_str(), 0644), 0);
    std::vector<std::pair<std::string, mode_t>> temps;
    // At this step the new bytes are on the disk but not yet under the file's name, so the
    // temporary file can be seen whole. Whatever is in the folder beside autoexec.cfg is recorded,
    // and a single entry is expected.
    config = ConfigWith(RunningBeforeCheck([&](const std::string&) {
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            struct stat st {};
            ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
            if (entry.path() != File()) {
                temps.emplace_back(entry.path().filename().string(), st.st_mode & 07777);
                EXPECT_EQ(st.st_uid, geteuid());
                EXPECT_NE(ReadFile(entry.path()).find("\"TauntDM0\" \"13757\""), std::string::npos);
            }
        }
    }));
    slots.m_strTauntDM0 = "13757";
    ASSERT_TRUE(Save(dir.str())) << error;
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(temps[0].first.starts_with(".autoexec.cfg.jibeloom-")) << temps[0].first;
    EXPECT_EQ(temps[0].first.size(), std::string(".autoexec.cfg.jibeloom-XXXXXX").size());
    EXPECT_EQ(temps[0].second, 0600u);
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // and then the original's mode
}
#endif

// Each step fails in turn, and each round starts from the file that the round before must have
// left intact. At the exchange the new file is already complete, so there it has to be removed
// again. The last save, with no failing step, shows that nothing from the failures stands in its
// way.
TEST_F(TauntConfigTest, FailedReplacementLeavesTheOldFileAndNoTemporaryOne) {
    WriteFile(File(), kFile);
    slots.m_strTauntDM0 = "13757";
    for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Exchange}) {
        SCOPED_TRACE(static_cast<int>(step));
        config = ConfigWith(FailingAt(step));
        EXPECT_FALSE(Save(dir.str()));
        EXPECT_EQ(error, "Could not write 'autoexec.cfg': input/output error.");
        EXPECT_EQ(ReadFile(File()), kFile);
        EXPECT_EQ(EntryCount(dir.path()), 1u);
    }
    config = ConfigWith(FailingAt(std::nullopt));
    EXPECT_TRUE(Save(dir.str()));
    EXPECT_TRUE(error.empty());
}

// One bad value stops the whole save, so the good 13757 in DM0 does not reach the file either.
// Slots count through DM as 0 to 3, HARM as 4 to 7 and Unity as 8 to 11, which makes HARM2 number
// 6.
TEST_F(TauntConfigTest, SlotWithoutAVoiceIdIsNotWritten) {
    WriteFile(File(), kFile);
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntHARM2 = "abc";
    EXPECT_FALSE(Save(dir.str()));
    EXPECT_EQ(save.badSlot, 6u);  // HARM2, which the window names by its caption
    EXPECT_EQ(save.fileName, "autoexec.cfg");
    EXPECT_EQ(ReadFile(File()), kFile);
}

TEST_F(TauntConfigTest, SaveNamesTheSlotsWhoseValuesDidNotReachTheFile) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(Load(dir.str()));
    slots.m_strTauntDM0.clear();        // has a line, now empty
    slots.m_strTauntHARM2 = "10500";    // has a line, written
    slots.m_strTauntUnity1 = "12000";   // no line in the file
    ASSERT_TRUE(Save(dir.str()));
    using Kind = CTauntSaveNote::Kind;
    // Slot 0 is DM0 and 9 is Unity1. A cleared slot does not blank its line, which keeps 10000,
    // and a value without a line is not added. The save succeeds all the same, so the notes are
    // what tells the user.
    EXPECT_EQ(save.notes,
              (std::vector<CTauntSaveNote>{{0, Kind::EmptyLineKept}, {9, Kind::NoLine}}));
    EXPECT_EQ(save.fileName, "autoexec.cfg");
    const std::string saved = ReadFile(File());
    EXPECT_NE(saved.find("\"TauntDM0\" \"10000\""), std::string::npos);
    EXPECT_NE(saved.find("\"TauntHARM2\" \"10500\""), std::string::npos);

    // Empty slots without a line, and written ones, say nothing.
    slots.m_strTauntDM0 = "10001";
    slots.m_strTauntUnity1.clear();
    ASSERT_TRUE(Save(dir.str()));
    EXPECT_TRUE(save.notes.empty());
}

// Only DM0 is changed; the others hold what was read at the start.
CTauntSlotMask OnlyDm0() {
    // Bits go by slot index, and DM0 is 0.
    return CTauntSlotMask().set(0);
}

// The file as the game leaves it when it exits with another gamma and Harm 3.
const std::string kGameWrote =
    "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\nbind x \"say hi\"\r\n\"TauntHARM2\" "
    "\"11111\"\r\n\"TauntUnity3\" \"10003\"\r\n\"GammaLevel\" \"0.8\"\r\n";

// Slots that were not edited may be out of date, so the save reads the file anew and puts in only
// what the mask names. The game's 11111 for HARM2 survives although the slots still hold 10002,
// and the cleared Unity3 neither changes its line nor draws a note.
TEST_F(TauntConfigTest, SaveWritesOnlyTheChangedSlotsIntoTheFileAsItIsThen) {
    WriteFile(File(), kFile);
    ASSERT_TRUE(Load(dir.str()));
    WriteFile(File(), kGameWrote);  // the game, while the slots were being edited
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntUnity3.clear();  // not among the changes: its line stays
    save = config.SaveTaunts(dir.str(), slots, OnlyDm0());
    ASSERT_TRUE(save.saved) << English(save.error);
    std::string expected = kGameWrote;
    expected.replace(expected.find("10000"), 5, "13757");
    EXPECT_EQ(ReadFile(File()), expected);
    EXPECT_TRUE(save.notes.empty());
    // The slots as the file now has them, for the window to show.
    ASSERT_TRUE(save.taunts);
    EXPECT_EQ(save.taunts->m_strTauntDM0, "13757");
    EXPECT_EQ(save.taunts->m_strTauntHARM2, "11111");
    EXPECT_EQ(save.taunts->m_strTauntUnity3, "10003");

    // Nothing to write still gives the file's slots, and leaves the file.
    WriteFile(File(), kFile);
    // The slots still hold 13757 for DM0, but an empty mask selects nothing, so the file and the
    // returned slots say 10000.
    save = config.SaveTaunts(dir.str(), slots, CTauntSlotMask());
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(ReadFile(File()), kFile);
    ASSERT_TRUE(save.taunts);
    EXPECT_EQ(save.taunts->m_strTauntDM0, "10000");
}

// The other program writes just before the target is checked, so the check finds a change and the
// save starts over from the newer content. If that happens in every attempt, the save gives up and
// leaves the other program's last write in the file.
TEST_F(TauntConfigTest, FileWrittenByAnotherProgramDuringTheSaveKeepsItsWrite) {
    struct Case {
        const char* what;
        bool everyTime;  // else only once
        bool inPlace;    // the folder takes no new file
    };
    const Case cases[] = {
        {"once", false, false},
        {"every time", true, false},
        {"once, in place", false, true},
        {"every time, in place", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder.path() / "autoexec.cfg";
        WriteFile(file, kFile);
        int writes = 0;
        std::string last;
        const CTauntConfig saver = ConfigWith(RunningBeforeCheck([&](const std::string& target) {
            if (writes == 0 || c.everyTime) {
                ++writes;
                // The counter makes each write differ from the one before, and `last` keeps what
                // the file must be based on afterwards.
                last = kGameWrote + "\"Sensitivity\" \"" + std::to_string(writes) + "\"\r\n";
                WriteFile(target, last);
            }
        }));
        slots = {};
        slots.m_strTauntDM0 = "13757";
        // An optional, so that it exists for the in-place cases only and can be ended before the
        // checks.
        std::optional<test::ScopedUserRights> rights;
        if (c.inPlace) {
            rights.emplace();
            if (!rights->Binding()) {
                continue;
            }
            // The folder may be read and entered but not written, so no temporary file can be made
            // beside the target and the file itself has to be rewritten.
            fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        save = saver.SaveTaunts(folder.str(), slots, OnlyDm0());
        rights.reset();
        if (c.everyTime) {
            EXPECT_FALSE(save.saved);
            EXPECT_EQ(English(save.error),
                      "Could not write 'autoexec.cfg': the game (or another program) kept "
                      "changing it while Jibeloom saved; nothing was saved. Try again once the "
                      "game has closed.");
            // There is one write in each attempt, so the save made five attempts.
            EXPECT_EQ(writes, 5);
            EXPECT_EQ(ReadFile(file), last);
        } else {
            ASSERT_TRUE(save.saved) << English(save.error);
            std::string expected = last;
            expected.replace(expected.find("10000"), 5, "13757");
            EXPECT_EQ(ReadFile(file), expected);
            EXPECT_EQ(save.rewrittenInPlace, c.inPlace);
        }
        EXPECT_EQ(EntryCount(folder.path()), 1u);
    }
}

// The game's ways of writing the file, as it does when it exits.
enum class GameWrite { InPlace, RenamedOver, ModeOnly };

// The ways differ in what a save can notice. A write in place keeps the file's identity, a rename
// brings a new one, and a change of mode touches neither identity nor content, so `bytes` is
// ignored for it.
void WriteAsTheGame(const fs::path& file, const std::string& bytes, GameWrite how) {
    switch (how) {
        case GameWrite::InPlace:
            WriteFile(file, bytes);
            break;
        case GameWrite::RenamedOver: {
            // Made in the same folder, so that the rename stays on one volume. The rename also
            // uses up this name, which keeps the later count of entries right.
            const fs::path fresh = file.parent_path() / "game-wrote.tmp";
            WriteFile(fresh, bytes);
            fs::rename(fresh, file);
            break;
        }
        case GameWrite::ModeOnly:
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read);
            break;
    }
}

// A write after the last check shows only once the exchange has brought the old file out. The save
// then has to undo the exchange and try again, without losing a still newer write made under the
// name meanwhile. Success is judged by the final file: the newest write, with DM0 changed.
TEST_F(TauntConfigTest, WriteBetweenTheLastCheckAndTheExchangeIsKept) {
    // The other program writes right after the last check, or (`late`) once
    // more after the exchange or right before the exchange back, into the
    // file that then has the name: that newest write is never swapped out.
    // In place, it writes while the journal goes to the disk.
    struct Case {
        const char* what;
        GameWrite how;
        WriteStep at;
        bool late = false;
        bool everyTime = false;
        WriteStep lateAt = WriteStep::Exchanged;
    };
    const Case cases[] = {
        {"in place", GameWrite::InPlace, WriteStep::Checked},
        {"a new file renamed over it", GameWrite::RenamedOver, WriteStep::Checked},
        {"its mode changed", GameWrite::ModeOnly, WriteStep::Checked},
        {"and again after the exchange, in place", GameWrite::InPlace, WriteStep::Checked, true},
        {"and again after the exchange, renamed", GameWrite::RenamedOver, WriteStep::Checked, true},
        {"and again before the exchange back, in place", GameWrite::InPlace, WriteStep::Checked,
         true, false, WriteStep::PuttingBack},
        {"and again before the exchange back, renamed", GameWrite::RenamedOver, WriteStep::Checked,
         true, false, WriteStep::PuttingBack},
        {"every time", GameWrite::InPlace, WriteStep::Checked, false, true},
        {"during an in-place rewrite", GameWrite::InPlace, WriteStep::JournalWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        if (c.how == GameWrite::ModeOnly) {
            continue;  // Windows keeps no mode bits
        }
#endif
        test::TempDir folder;
        test::TempDir state;
        const fs::path file = folder.path() / "autoexec.cfg";
        WriteFile(file, kFile);
        int writes = 0;
        // Starts as kFile, since a change of mode alone leaves that content in place.
        std::string last = kFile;
        const auto write = [&](const std::string& bytes) {
            if (c.how != GameWrite::ModeOnly) {
                last = bytes;
            }
            WriteAsTheGame(file, bytes, c.how);
        };
        // The journal belongs to a rewrite in place, so for this case the steps below refuse to
        // create a temporary file, which makes the save fall back to one.
        const bool inPlace = c.at == WriteStep::JournalWritten;
        CTauntConfig::Options options;
        options.clock = &test::SettledFileClock::Instance();
        // A folder of its own lets the test see that the journal is gone after the save.
        options.journalFolder = state.str();
        options.writer.SetSteps(test::StepsAt([&](WriteStep step, const std::string&) {
            if (step == WriteStep::Create && inPlace) {
                return EACCES;  // as a folder closed to writing answers
            }
            // `writes` counts across all attempts. Without `everyTime` the first write happens
            // once, and the late one only while the count is 1, so the attempts after that meet a
            // quiet file.
            if (step == c.at && (writes == 0 || c.everyTime)) {
                ++writes;
                write(kGameWrote + "\"Sensitivity\" \"" + std::to_string(writes) + "\"\r\n");
            } else if (step == c.lateAt && c.late && writes == 1) {
                ++writes;
                write(kGameWrote + "\"Sensitivity\" \"late\"\r\n");
            }
            return 0;
        }));
        const CTauntConfig saver(std::move(options));
        slots = {};
        slots.m_strTauntDM0 = "13757";
        save = saver.SaveTaunts(folder.str(), slots, OnlyDm0());
        if (c.everyTime) {
            EXPECT_FALSE(save.saved);
            EXPECT_EQ(English(save.error),
                      "Could not write 'autoexec.cfg': the game (or another program) kept "
                      "changing it while Jibeloom saved; nothing was saved. Try again once the "
                      "game has closed.");
            // After the failed attempts the file must be the other program's last write to the
            // byte, with no 13757 left in it.
            EXPECT_EQ(ReadFile(file), last);
        } else {
            ASSERT_TRUE(save.saved) << English(save.error);
            std::string expected = last;
            expected.replace(expected.find("10000"), 5, "13757");
            EXPECT_EQ(ReadFile(file), expected);
            EXPECT_EQ(save.rewrittenInPlace, inPlace);
        }
#ifndef _WIN32
        if (c.how == GameWrite::ModeOnly) {
            // The mode that the other program set during the save has to win over the one the file
            // had at the start.
            EXPECT_EQ(fs::status(file).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
#endif
        EXPECT_EQ(EntryCount(folder.path()), 1u);
        EXPECT_EQ(EntryCount(state.path()), 0u);  // no journal left behind
    }
}

TEST_F(TauntConfigTest, FileSystemWithoutAnExchangeIsSavedByTheCheckAndARename) {
    // vfat, exFAT and ntfs3 refuse the exchange with EINVAL, older kernels with
    // ENOSYS; any other failure of the exchange fails the save.
    struct Case {
        const char* what;
        int exchangeError;
        bool gameWritesBeforeTheCheck;
        std::string error;  // empty: saved
    };
    const Case cases[] = {
        {"EINVAL", EINVAL, false, ""},
        {"ENOSYS", ENOSYS, false, ""},
        {"EINVAL, the game's write caught by the check", EINVAL, true, ""},
        {"another failure", EIO, false, "Could not write 'autoexec.cfg': input/output error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder.path() / "autoexec.cfg";
        WriteFile(file, kFile);
        bool wrote = false;
        const CTauntConfig saver = ConfigWith([&](WriteStep step, const std::string& target) {
            // Written once only, so the check stops the first attempt and the next goes through
            // with the newer content.
            if (step == WriteStep::OnDisk && c.gameWritesBeforeTheCheck && !wrote) {
                wrote = true;
                WriteFile(target, kGameWrote);
            }
            // Every exchange is refused, so the retry has to make do with the rename too.
            return step == WriteStep::Exchange ? c.exchangeError : 0;
        });
        slots = {};
        slots.m_strTauntDM0 = "13757";
        save = saver.SaveTaunts(folder.str(), slots, OnlyDm0());
        EXPECT_EQ(save.saved, c.error.empty());
        EXPECT_EQ(English(save.error), c.error);
        std::string expected = c.gameWritesBeforeTheCheck ? kGameWrote : kFile;
        // EIO does not mean that the exchange is unsupported, so no rename is tried in its place
        // and the file stays as it was.
        if (c.error.empty()) {
            expected.replace(expected.find("10000"), 5, "13757");
        }
        EXPECT_EQ(ReadFile(file), expected);
        EXPECT_EQ(EntryCount(folder.path()), 1u);
    }
}


// The whole file as the game writes it: its Death Match lines, a setting,
// the Harm and Unity lines, more settings.
const std::string kWhole =
    "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\n\"TauntDM1\" \"10001\"\r\n"
    "\"TauntDM2\" \"10002\"\r\n\"TauntDM3\" \"10003\"\r\n\"GammaLevel\" \"0.8\"\r\n"
    "\"TauntHARM0\" \"11000\"\r\n\"TauntHARM1\" \"11001\"\r\n\"TauntHARM2\" \"11002\"\r\n"
    "\"TauntHARM3\" \"11003\"\r\n\"TauntUnity0\" \"12000\"\r\n\"TauntUnity1\" \"12001\"\r\n"
    "\"TauntUnity2\" \"12002\"\r\n\"TauntUnity3\" \"12003\"\r\n\"Sensitivity\" \"3\"\r\n";

// The stepped clock lets each wait be compared exactly. A save holds back until the file has been
// left alone for long enough, which depends on its write time and on whether it has the lines
// found by the last read, and gives up at kSettleLimit.
TEST_F(TauntConfigTest, SaveWaitsForAFileBeingWrittenToSettleAndSavesNothingIntoOneThatDoesNot) {
    using std::chrono::milliseconds;
    // Cut off in the middle of a line, as the game leaves it while it pauses.
    const std::string torn = kWhole.substr(0, kWhole.find("GammaLevel") + 5);
    // Whole lines, without the Harm and Unity ones, as a file may be for good.
    const std::string fewer = kWhole.substr(0, kWhole.find("\"TauntHARM0\""));
    // With every bit set the last read found a line for each slot, so a file without the Harm and
    // Unity lines looks unfinished.
    const CTauntSlotMask all = CTauntSlotMask().set();
    const std::string beingWritten =
        "Could not write 'autoexec.cfg': another program (the game, perhaps) is still writing "
        "it, so nothing was saved. Try again once it has finished.";
    struct Case {
        const char* what;
        std::string start;         // the file as the save begins
        milliseconds age;          // how long before that it was written
        CTauntSlotMask linesRead;  // what the last read found
        int completedAtPause;      // then it is whole; 0: never
        bool keepsChanging;        // it is written anew at every pause
        milliseconds waited;       // how long the save waited
        std::string error;         // empty: saved
    };
    // A file a minute old is not waited on, even when it lacks lines. One whose time lies an hour
    // ahead counts as just written, so it is given kSettleQuiet and not an hour more. A fresh file
    // that lacks lines is given kSettleQuietLacking instead, and is then saved as it is.
    const Case cases[] = {
        // Its writer pauses for longer than a whole file is waited on.
        {"half-written, completed at the eighth pause", torn, milliseconds(0), all, 8, false,
         milliseconds(650), ""},
        {"whole, just written", kWhole, milliseconds(0), all, 0, false, kSettleQuiet, ""},
        {"whole, written a moment before", kWhole, milliseconds(100), all, 0, false,
         milliseconds(150), ""},
        {"whole, its time an hour ahead of ours", kWhole, -std::chrono::hours(1), all, 0, false,
         kSettleQuiet, ""},
        {"whole, long left alone", kWhole, std::chrono::minutes(1), all, 0, false, milliseconds(0),
         ""},
        {"lacking lines, long left alone", fewer, std::chrono::minutes(1), all, 0, false,
         milliseconds(0), ""},
        {"lacking lines, just written and left so", fewer, milliseconds(0), all, 0, false,
         kSettleQuietLacking, ""},
        {"written anew all the time", torn, milliseconds(0), all, 0, true, kSettleLimit,
         beingWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder.path() / "autoexec.cfg";
        test::SteppedFileClock clock;
        clock.Write(file, c.start);
        // Moves the file's time back by the age; the negative age puts it an hour ahead of the
        // clock.
        test::SetWriteTime(file, clock.Now() - c.age);
        std::string last = c.start;
        // Plays the other program while the save waits. One case completes the file at the eighth
        // pause; another writes new content at every pause, so that its file does not settle.
        clock.onPause = [&] {
            if (clock.Pauses() == c.completedAtPause) {
                last = kWhole;
                clock.Write(file, last);
            } else if (c.keepsChanging) {
                last = kWhole + "\"Frame\" \"" + std::to_string(clock.Pauses()) + "\"\r\n";
                clock.Write(file, last);
            }
        };
        CTauntConfig::Options options;
        options.clock = &clock;
        const CTauntConfig saver(std::move(options));
        slots = {};
        slots.m_strTauntDM0 = "13757";
        slots.m_strTauntHARM0 = "11999";
        // Bits 0 and 4 are DM0 and HARM0. The last argument says which lines the earlier read
        // found, and missing ones are judged by it.
        save = saver.SaveTaunts(folder.str(), slots, CTauntSlotMask().set(0).set(4), c.linesRead);
        EXPECT_EQ(clock.Passed(), c.waited);
        EXPECT_EQ(English(save.error), c.error);
        ASSERT_EQ(save.saved, c.error.empty());
        if (!save.saved) {
            // Giving up leaves the other program's last content and no temporary file.
            EXPECT_EQ(ReadFile(file), last);
            EXPECT_EQ(EntryCount(folder.path()), 1u);
            continue;
        }
        // The values go into what the other program wrote in the end, and
        // a slot whose line it does not have is told, as ever.
        std::string expected = last;
        expected.replace(expected.find("10000"), 5, "13757");
        // Only the whole file has 11000, in its HARM0 line. Without that line the value has
        // nowhere to go, and slot 4 gets a note.
        if (last.find("11000") != std::string::npos) {
            expected.replace(expected.find("11000"), 5, "11999");
            EXPECT_TRUE(save.notes.empty());
        } else {
            EXPECT_EQ(save.notes, (std::vector<CTauntSaveNote>{{4, CTauntSaveNote::Kind::NoLine}}));
        }
        EXPECT_EQ(ReadFile(file), expected);
    }
}

// With the folder closed no new file can be renamed into place, so the bytes of the existing one
// are overwritten. A failure half-way would leave a mixture, which is why the old bytes must be
// put back.
TEST_F(TauntConfigTest, FolderClosedToWritingHasTheFileRewrittenInPlace) {
    struct Case {
        const char* what;
        std::optional<WriteStep> failAt;
        fs::perms filePerms;
        std::string error;  // empty: saved
    };
    constexpr fs::perms kRw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {"saved", std::nullopt, kRw, ""},
        {"write fails: the old bytes go back", WriteStep::Write, kRw,
         "Could not write 'autoexec.cfg': input/output error."},
        {"flush fails: the old bytes go back", WriteStep::Sync, kRw,
         "Could not write 'autoexec.cfg': input/output error."},
        {"read-only file", std::nullopt, fs::perms::owner_read,
         "Could not write 'autoexec.cfg': the file is read-only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder.path() / "autoexec.cfg";
        // Longer than the rewrite, so a rewrite that stops half-way shows.
        WriteFile(file, kFile + "// " + std::string(40, '-') + "\r\n");
        const std::string before = ReadFile(file);
        // Taken before the save: the same id afterwards shows that the file was not replaced by
        // another, in the failing cases as well.
        const std::uint64_t id = FileId(file);
        // Set only after the writing above, as one case makes the file read-only.
        fs::permissions(file, c.filePerms);
        const CTauntConfig saver = ConfigWith(FailingAt(c.failAt));
        slots = {};
        slots.m_strTauntDM0 = "13757";
        {
            // This scope ends before the results are checked, so reading the file back does not
            // depend on it.
            test::ScopedUserRights rights;
            if (!rights.Binding()) {
                GTEST_SKIP() << test::ScopedUserRights::kNotBinding;
            }
            fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
            save = saver.SaveTaunts(folder.str(), slots);
        }
        EXPECT_EQ(save.saved, c.error.empty());
        EXPECT_EQ(English(save.error), c.error);
        EXPECT_EQ(FileId(file), id);
        if (c.error.empty()) {
            std::string expected = before;
            expected.replace(expected.find("10000"), 5, "13757");
            EXPECT_EQ(ReadFile(file), expected);
            EXPECT_TRUE(save.rewrittenInPlace);
            EXPECT_EQ(save.otherNames, 0u);
        } else {
            EXPECT_EQ(ReadFile(file), before);
        }
        EXPECT_EQ(EntryCount(folder.path()), 1u);
    }
}

// scratch/game, holding autoexec.cfg.
fs::path GameIn(const fs::path& scratch) {
    const fs::path folder = scratch / "game";
    fs::create_directory(folder);
    WriteFile(folder / "autoexec.cfg", kFile);
    return folder;
}

// A folder that may not be entered or a name that is too long must not be reported as a missing
// file. Load and save meet the same damage, and where only writing is refused the load must still
// succeed.
TEST_F(TauntConfigTest, EachFailureNamesItsOwnCause) {
    struct Case {
        const char* what;
        // Spoils scratch/game; gives the game folder to use, or nothing when
        // the damage cannot be done here.
        std::string (*make)(const fs::path& scratch);
        bool needsRights;       // permission bits must bind
        std::string loadError;  // empty: loads
        std::string saveError;
    };
    const Case cases[] = {
        {"a folder we may not look into",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             // Without the right to enter the folder not even the exact name can be looked up, so
             // nothing can be said about whether the file exists.
             fs::permissions(folder, fs::perms::none);
             return folder.string();
         },
         true, "Could not read 'autoexec.cfg': permission was denied.",
         "Could not write 'autoexec.cfg': permission was denied."},
        {"a folder we may not list, the file in another letter case",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             // Under another letter case the exact name is not found and the folder has to be
             // listed. The mode below allows entering but not listing, so the answer must be the
             // denied permission and not a missing file.
             fs::rename(folder / "autoexec.cfg", folder / "AUTOEXEC.CFG");
             fs::permissions(folder, fs::perms::owner_exec | fs::perms::owner_write);
             return folder.string();
         },
         true, "Could not read 'autoexec.cfg': permission was denied.",
         "Could not write 'autoexec.cfg': permission was denied."},
        {"a file we may not read",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             // The file can be found but not read. A save puts its values into the content it
             // reads, so it fails for the same cause.
             fs::permissions(folder / "autoexec.cfg", fs::perms::owner_write);
             return folder.string();
         },
         true, "Could not read 'autoexec.cfg': permission was denied.",
         "Could not write 'autoexec.cfg': permission was denied."},
        {"another user's file that all may read",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             const fs::path file = folder / "autoexec.cfg";
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
#ifndef _WIN32
             // Mode 0644 under another owner allows reading and no writing. The empty string tells
             // the loop that the case could not be set up.
             if (chown(file.c_str(), 1234, 1234) != 0) {
                 return std::string();  // only root may give a file away
             }
#endif
             return folder.string();
         },
         true, "", "Could not write 'autoexec.cfg': permission was denied."},
        {"a read-only file",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             // This case does not need binding rights, since the read-only mode is refused even
             // for root.
             fs::permissions(folder / "autoexec.cfg", fs::perms::owner_read);
             return folder.string();
         },
         false, "", "Could not write 'autoexec.cfg': the file is read-only."},
        {"a name too long",
         [](const fs::path& scratch) {
             GameIn(scratch);
#ifdef _WIN32
             // Wine says such a folder is not there, as for any missing one.
             return std::string();
#else
             // A name of 300 bytes is over the usual limit of 255, so the system refuses the path
             // itself. The game folder is made all the same, as the loop reads and lists it.
             return (scratch / std::string(300, 'n')).string();
#endif
         },
         false, "Could not read 'autoexec.cfg': its path is too long.",
         "Could not write 'autoexec.cfg': its path is too long."},
        {"a chain of 41 symbolic links",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             fs::rename(folder / "autoexec.cfg", folder / "real.cfg");
             fs::path next = folder / "real.cfg";
             // Linux follows at most 40 links in one path, so 41 is the first length that fails.
             // The first link points to real.cfg and each later one to the link before it.
             for (int i = 0; i < 41; ++i) {
                 const fs::path link = folder / ("link" + std::to_string(i));
                 if (!MakeSymlink(next, link)) {
                     return std::string();
                 }
                 next = link;
             }
             // A rename moves the link itself and not what it points to, so the last link becomes
             // autoexec.cfg and the chain still has 41.
             fs::rename(next, folder / "autoexec.cfg");
             return folder.string();
         },
         false, "Could not read 'autoexec.cfg': its path goes through too many symbolic links.",
         "Could not write 'autoexec.cfg': its path goes through too many symbolic links."},
        {"a loop of symbolic links",
         [](const fs::path& scratch) {
             const fs::path folder = GameIn(scratch);
             fs::remove(folder / "autoexec.cfg");
             // Each link names the other, so no real file is ever reached and the system gives the
             // same error as for a chain that is too long.
             if (!MakeSymlink(folder / "other.cfg", folder / "autoexec.cfg") ||
                 !MakeSymlink(folder / "autoexec.cfg", folder / "other.cfg")) {
                 return std::string();
             }
             return folder.string();
         },
         false, "Could not read 'autoexec.cfg': its path goes through too many symbolic links.",
         "Could not write 'autoexec.cfg': its path goes through too many symbolic links."},
    };
    std::vector<std::string> untried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir scratch;
        const std::string folder = c.make(scratch.path());
        if (folder.empty()) {
            untried.push_back(c.what);
            continue;
        }
        const std::string before = ReadFile(scratch.path() / "game" / "autoexec.cfg");
        CTauntLoadResult loaded;
        {
            test::ScopedUserRights rights;
            // Where permission bits do not bind, the damage would have no effect and the expected
            // errors would not come, so the case is noted as untried.
            if (c.needsRights && !rights.Binding()) {
                untried.push_back(c.what);
                continue;
            }
            loaded = config.LoadTaunts(folder);
            slots = {};
            slots.m_strTauntDM0 = "13757";
            save = config.SaveTaunts(folder, slots);
        }
        EXPECT_EQ(loaded.taunts.has_value(), c.loadError.empty());
        EXPECT_EQ(English(loaded.error), c.loadError);
        // Told at start-up as well: the file may well be there.
        EXPECT_TRUE(loaded.foundFile);
        EXPECT_FALSE(save.saved);
        EXPECT_EQ(English(save.error), c.saveError);
        // Opens the folders that a case has closed, so that the file can be read and the folder
        // listed.
        fs::permissions(scratch.path() / "game", fs::perms::owner_all);
        EXPECT_EQ(ReadFile(scratch.path() / "game" / "autoexec.cfg"), before);
        // A save's temporary files have names that start with a dot, so no such name may be left,
        // whatever the cause of the failure.
        for (const auto& entry : fs::directory_iterator(scratch.path() / "game")) {
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        }
    }
    // The untried cases are named at the end, so that the skip comes after the checks of all those
    // that could run.
    if (!untried.empty()) {
        std::string names;
        for (const std::string& name : untried) {
            names += " '" + name + "'";
        }
        GTEST_SKIP() << "the rest passed; not tried here:" << names << " ("
                     << test::ScopedUserRights::kNotBinding << ", or " << kNoSymlinks << ")";
    }
}

// The save puts a new file under the name, so another hard link goes on naming the old file with
// its old content. The count of 1 lets the user be told of it.
TEST_F(TauntConfigTest, SaveOfAHardLinkedFileSaysItsOtherNamesKeepTheOldContent) {
    WriteFile(File(), kFile);
    std::error_code ec;
    fs::create_hard_link(File(), dir.path() / "backup.cfg", ec);
    if (ec) {
        GTEST_SKIP() << "hard links cannot be made here: " << ec.message();
    }
    slots.m_strTauntDM0 = "13757";
    ASSERT_TRUE(Save(dir.str())) << error;
    EXPECT_NE(ReadFile(File()).find("\"TauntDM0\" \"13757\""), std::string::npos);
    EXPECT_EQ(ReadFile(dir.path() / "backup.cfg"), kFile);
    EXPECT_EQ(save.otherNames, 1u);
    EXPECT_FALSE(save.rewrittenInPlace);

    // The file is on its own now.
    slots.m_strTauntDM0 = "13758";
    ASSERT_TRUE(Save(dir.str())) << error;
    EXPECT_EQ(save.otherNames, 0u);
}

TEST(AtomicFileWriter, ReplacesContentWithAFreshlyCreatedFile) {
    test::TempDir dir;
    const fs::path target = dir.path() / "f";
    WriteFile(target, "old");
    // A file where a predictable temporary name would be is never used.
    WriteFile(dir.path() / ".f.tmp", "bait");
    const CAtomicFileWriter writer;
    // Far longer than the old content, so a write that stopped early would show in the comparison.
    const CReplaceResult replaced = writer.Replace(target.string(), std::string(100000, 'n'));
    ASSERT_TRUE(replaced.replaced) << English(replaced.error);
    EXPECT_TRUE(English(replaced.error).empty());
    EXPECT_FALSE(replaced.inPlace);
    EXPECT_EQ(replaced.otherNames, 0u);
    EXPECT_EQ(ReadFile(target), std::string(100000, 'n'));
    EXPECT_EQ(ReadFile(dir.path() / ".f.tmp"), "bait");
    EXPECT_EQ(EntryCount(dir.path()), 2u);

    // Replacing does not create: a missing target is refused and stays missing. The writer's text
    // gives the cause alone, without the file name that the config's messages put before it.
    const CReplaceResult missing = writer.Replace((dir.path() / "missing").string(), "x");
    EXPECT_FALSE(missing.replaced);
    EXPECT_EQ(English(missing.error), "the file does not exist");
    EXPECT_FALSE(missing.changed);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace jibeloom
