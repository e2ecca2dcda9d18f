// The private temporary folder: where it is made when TMPDIR is unusable, and
// which folders of earlier runs a new run removes.

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rez/PrivateTempFolder.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

// Where the platform looks for the user's temporary folder first.
#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

struct TmpdirCase {
    const char* what;
    const char* tmpdir;  // nullptr: unset
    std::string systemFolder;
    fs::path expectedParent;  // empty: no folder at all
};

// Runs Ensure with each case's TMPDIR (TMP there) and system folder; `check`
// sees what it made while the folder is there.
void EnsureEach(
    const std::vector<TmpdirCase>& cases,
    const std::function<void(const TmpdirCase&, const std::optional<std::string>&)>& check) {
    for (const TmpdirCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedEnv env(kTempVariable, c.tmpdir);
        PrivateTempFolder folder(c.systemFolder);
        check(c, folder.Ensure());
    }
}

// The folder in the place the case expects, or none.
void ExpectInItsPlace(const TmpdirCase& c, const std::optional<std::string>& made) {
    if (c.expectedParent.empty()) {
        EXPECT_FALSE(made);
        return;
    }
    ASSERT_TRUE(made);
    const std::string& path = *made;
    EXPECT_EQ(fs::path(path).parent_path(), c.expectedParent);
    EXPECT_TRUE(fs::exists(fs::path(path) / PrivateTempFolder::kLockName));
}

// TMPDIR (TMP there) and the system folder in each way the lookup meets
// them but one: a TMPDIR closed to writing, which has a test of its own.
class TmpdirCases {
public:
    TmpdirCases() {
        { std::ofstream(m_file) << "x"; }
        cases = {
            {"usable", m_usable.c_str(), system.str(), user.path()},
            {"missing", m_missing.c_str(), system.str(), system.path()},
            {"a file", m_file.c_str(), system.str(), system.path()},
#ifdef _WIN32
            // Unset, TMP gives way to TEMP there (and an empty value unsets it).
            {"unset", nullptr, system.str(), m_temp.path()},
            {"neither usable", m_missing.c_str(), m_missing + "-too", {}},
#else
            {"unset", nullptr, system.str(), system.path()},
            {"empty", "", system.str(), system.path()},
            {"neither usable", m_missing.c_str(), "/proc", {}},
#endif
        };
    }

    const test::TempDir user, system;
    std::vector<TmpdirCase> cases;

private:
    const std::string m_usable = user.str();
    const std::string m_file = (user.path() / "plain-file").string();
    const std::string m_missing = (user.path() / "missing").string();
#ifdef _WIN32
    const test::TempDir m_temp;
    test::ScopedEnv m_tempEnv{"TEMP", m_temp.str().c_str()};
#endif
};

TEST(PrivateTempFolder, TmpdirFirstThenTheSystemFolderThenNothing) {
    const TmpdirCases t;
    EnsureEach(t.cases, ExpectInItsPlace);
}

#ifdef _WIN32
// A folder whose access list lets nobody add to it; whether the file system
// enforces the list is for the caller to find out.
bool MakeClosedFolder(const fs::path& folder) {
    PSECURITY_DESCRIPTOR closed = nullptr;
    // Denied: adding a file (0x2) or a folder (0x4); everything else allowed.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(D;;0x6;;;WD)(A;;FA;;;WD)",
                                                              SDDL_REVISION_1, &closed, nullptr)) {
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, closed, FALSE};
    const bool made = CreateDirectoryW(folder.c_str(), &attributes) != 0;
    LocalFree(closed);
    return made;
}
#endif

TEST(PrivateTempFolder, TmpdirClosedToWritingGivesWayToTheSystemFolder) {
    const test::TempDir system;
#ifdef _WIN32
    // An access list closes a folder there.
    const test::TempDir user;
    const std::string closed = (user.path() / "closed").string();
    ASSERT_TRUE(MakeClosedFolder(closed));
    std::error_code ec;
    if (fs::create_directory(fs::path(closed) / "probe", ec)) {
        GTEST_SKIP() << "this file system does not enforce a folder's access list: a folder "
                        "closed to adding files took one";
    }
#else
    const std::string closed = "/proc";
#endif
    EnsureEach({{"not writable", closed.c_str(), system.str(), system.path()}}, ExpectInItsPlace);
}

TEST(PrivateTempFolder, FolderIsItsOwnersAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "the folder there has the access rights of the profile's temporary folder, "
                    "not a mode of its own";
#else
    TmpdirCases t;
    t.cases.push_back({"not writable", "/proc", t.system.str(), t.system.path()});
    EnsureEach(t.cases, [](const TmpdirCase&, const std::optional<std::string>& made) {
        if (made) {
            EXPECT_EQ(fs::status(*made).permissions() & fs::perms::all, fs::perms::owner_all);
        }
    });
#endif
}

#ifndef _WIN32
// Runs Ensure in a child process; the child stays alive until killed when
// `stay` is set, else ends at once without clean-up, as a killed run would.
pid_t FolderOfAnotherRun(bool stay, std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        auto* folder = new PrivateTempFolder;  // never destroyed
        const std::string made = folder->Ensure().value_or(std::string());
        (void)!write(ready[1], made.data(), made.size());
        close(ready[1]);
        if (stay) {
            pause();
        }
        _exit(0);
    }
    close(ready[1]);
    char buffer[4096];
    const ssize_t got = read(ready[0], buffer, sizeof buffer);
    close(ready[0]);
    path.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    if (!stay) {
        waitpid(child, nullptr, 0);
    }
    return child;
}

TEST(PrivateTempFolder, RemovesTheFoldersOfRunsThatAreOverOnly) {
    const test::TempDir user, system;
    test::ScopedEnv env("TMPDIR", user.str().c_str());

    std::string dead, alive;
    FolderOfAnotherRun(false, dead);
    const pid_t running = FolderOfAnotherRun(true, alive);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(fs::is_directory(dead));
    ASSERT_TRUE(fs::is_directory(alive));
    { std::ofstream(fs::path(dead) / "10001.wav") << "left over"; }

    PrivateTempFolder own(system.str());
    const std::string mine = own.Ensure().value_or(std::string());
    // Folders that cannot be told apart from someone else's stay: no lock
    // file (one being made, or of an older version), another name.
    const fs::path unlocked = user.path() / "jibeloom-abcdef";
    fs::create_directory(unlocked);
    fs::permissions(unlocked, fs::perms::owner_all);
    const fs::path otherName = user.path() / "jibeloom-test.abcdef";
    fs::create_directory(otherName);
    fs::permissions(otherName, fs::perms::owner_all);
    { std::ofstream(otherName / PrivateTempFolder::kLockName) << ""; }

    EXPECT_EQ(PrivateTempFolder::RemoveStale(system.str()), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::is_directory(alive));
    EXPECT_TRUE(fs::is_directory(mine));
    EXPECT_TRUE(fs::is_directory(unlocked));
    EXPECT_TRUE(fs::is_directory(otherName));

    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    EXPECT_EQ(PrivateTempFolder::RemoveStale(system.str()), 1);
    EXPECT_FALSE(fs::exists(alive));
    EXPECT_TRUE(fs::is_directory(mine));
}
#else
// The lock there is the lock file held open without sharing, by whichever
// handle: a second folder of this process stands for another run still going,
// and a folder whose lock file nobody holds for one that was killed.
TEST(PrivateTempFolder, RemovesTheFoldersOfRunsThatAreOverOnly) {
    const test::TempDir user, system;
    test::ScopedEnv env(kTempVariable, user.str().c_str());

    const fs::path dead = user.path() / "jibeloom-dead00";
    fs::create_directory(dead);
    { std::ofstream(dead / PrivateTempFolder::kLockName) << ""; }
    { std::ofstream(dead / "10001.wav") << "left over"; }
    auto running = std::make_unique<PrivateTempFolder>(system.str());
    const std::string alive = running->Ensure().value_or(std::string());
    ASSERT_EQ(fs::path(alive).parent_path(), user.path());

    PrivateTempFolder own(system.str());
    const std::string mine = own.Ensure().value_or(std::string());
    // Folders that cannot be told apart from someone else's stay: no lock
    // file (one being made, or of an older version), another name.
    const fs::path unlocked = user.path() / "jibeloom-abcdef";
    fs::create_directory(unlocked);
    const fs::path otherName = user.path() / "jibeloom-test.abcdef";
    fs::create_directory(otherName);
    { std::ofstream(otherName / PrivateTempFolder::kLockName) << ""; }

    EXPECT_EQ(PrivateTempFolder::RemoveStale(system.str()), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::is_directory(alive));
    EXPECT_TRUE(fs::exists(fs::path(alive) / PrivateTempFolder::kLockName));
    EXPECT_TRUE(fs::is_directory(mine));
    EXPECT_TRUE(fs::is_directory(unlocked));
    EXPECT_TRUE(fs::is_directory(otherName));

    // A run that ends takes its folder along, lock file and all.
    running.reset();
    EXPECT_FALSE(fs::exists(alive));
    EXPECT_EQ(PrivateTempFolder::RemoveStale(system.str()), 0);
    EXPECT_TRUE(fs::is_directory(mine));
}
#endif

}  // namespace
}  // namespace jibeloom
