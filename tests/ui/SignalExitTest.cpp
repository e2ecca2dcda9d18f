// The real program, started on a sample game and ended by a signal: it ends
// at once, writes nothing into the game's files and leaves nothing in the
// temporary folder; at its start it has removed the private folder that an
// earlier, killed run left there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "rez/PrivateTempFolder.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::ReadFile;

// The private folder of a run that was killed: made, then the run ended
// without its clean-up.
fs::path FolderOfAKilledRun() {
    int ready[2];
    if (pipe(ready) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const std::string made = (new PrivateTempFolder)->Ensure().value_or(std::string());
        (void)!write(ready[1], made.data(), made.size());
        _exit(0);
    }
    close(ready[1]);
    char buffer[4096];
    const ssize_t got = read(ready[0], buffer, sizeof buffer);
    close(ready[0]);
    waitpid(child, nullptr, 0);
    return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(ExitSignals, EndTheProgramAtOnceAndLeaveNothing) {
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        const test::TempDir root;
        const fs::path game = root.path() / "game";
        const fs::path config = root.path() / "config";
        const fs::path tmp = root.path() / "tmp";
        const fs::path runtime = root.path() / "runtime";  // else Qt makes one in TMPDIR
        fs::create_directories(game);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        fs::create_directories(config / "Corvessa Software");
        fs::create_directories(tmp);
        CSampleGame sample;
        sample.m_aVoiceIds = {10000, 10001};
        std::string error;
        ASSERT_TRUE(sample.Write(game.string(), error)) << error;
        std::ofstream(config / "Corvessa Software" / "jibeloom.conf")
            << "[Settings]\nLocation=" << game.string() << "/\n";
        const std::string autoexec = ReadFile(game / "autoexec.cfg");

        fs::path stale;
        {
            test::ScopedEnv env("TMPDIR", tmp.c_str());
            stale = FolderOfAKilledRun();
        }
        ASSERT_TRUE(fs::is_directory(stale));

        const pid_t program = fork();
        if (program == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            execl(JIBELOOM_PROGRAM, JIBELOOM_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(program, 0);
        // The sweep starts once the handlers are in place.
        const bool swept = WaitFor([&] { return !fs::exists(stale); }, 30s);
        EXPECT_TRUE(swept) << "the killed run's folder is still there";
        std::this_thread::sleep_for(300ms);  // let the window come up
        kill(program, signo);

        int status = 0;
        const bool ended =
            WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, 10s);
        if (!ended) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            ADD_FAILURE() << "the program did not end";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without its clean-up";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signo);
        EXPECT_EQ(ReadFile(game / "autoexec.cfg"), autoexec);
        for (const auto& left : fs::directory_iterator(tmp)) {
            ADD_FAILURE() << "left behind: " << left.path();
        }
    }
}

}  // namespace
}  // namespace jibeloom
