// The private temporary folder: where it is made when TMPDIR is unusable, and
// which folders of earlier runs a new run removes.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

TEST(PrivateTempFolder, TmpdirFirstThenTheSystemFolderThenNothing) {
    const test::TempDir user, system;
    const std::string file = (user.path() / "plain-file").string();
    { std::ofstream(file) << "x"; }
    const std::string missing = (user.path() / "missing").string();
    const std::string usable = user.str();
    struct Case {
        const char* what;
        const char* tmpdir;  // nullptr: unset
        std::string systemFolder;
        fs::path expectedParent;  // empty: no folder at all
    } cases[] = {
        {"usable", usable.c_str(), system.str(), user.path()},
        {"missing", missing.c_str(), system.str(), system.path()},
        {"a file", file.c_str(), system.str(), system.path()},
#ifdef _WIN32
        // Unset or empty, TMP gives way to TEMP there, a usable folder.
        {"neither usable", missing.c_str(), missing + "-too", {}},
#else
        {"unset", nullptr, system.str(), system.path()},
        {"empty", "", system.str(), system.path()},
        {"not writable", "/proc", system.str(), system.path()},
        {"neither usable", missing.c_str(), "/proc", {}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedEnv env(kTempVariable, c.tmpdir);
        PrivateTempFolder folder(c.systemFolder);
        const std::optional<std::string> made = folder.Ensure();
        if (c.expectedParent.empty()) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        const std::string& path = *made;
        EXPECT_EQ(fs::path(path).parent_path(), c.expectedParent);
#ifndef _WIN32  // there the folder has the profile's access rights
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
        EXPECT_TRUE(fs::exists(fs::path(path) / PrivateTempFolder::kLockName));
    }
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
