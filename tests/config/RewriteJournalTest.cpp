// The journal of an in-place rewrite: a kill at each step of the rewrite, in
// a child process, then the next start's settling; journals that a running
// rewrite holds, or that a kill cut short, and a journal that cannot be written.

#include "config/RewriteJournal.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "config/AtomicFileWriter.h"
#include "config/StepsAt.h"
#include "support/EnglishText.h"
#include "support/FileBytes.h"
#include "support/ScopedUserRights.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using Outcome = CJournalSettled::Outcome;
using test::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::size_t EntryCount(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The new bytes are shorter, so that a rewrite not yet cut to size leaves a
// tail of the old ones.
const std::string kOld =
    "\"TauntDM0\" \"10000\"\r\n// the old file's longer tail, kept until cut\r\n";
const std::string kNew = "\"TauntDM0\" \"13757\"\r\n// new\r\n";

// A writer that rewrites in place (as in a folder closed to writing), keeps
// its journal in `journals`, and answers each step with `action`.
CAtomicFileWriter InPlaceWriter(const fs::path& journals, test::StepAction action) {
    CAtomicFileWriter writer;
    writer.SetJournalFolder(journals.string());
    writer.SetSteps(test::StepsAt([action](WriteStep step, const std::string& target) {
        return step == WriteStep::Create ? EACCES : action(step, target);
    }));
    return writer;
}

class RewriteJournalTest : public ::testing::Test {
protected:
    fs::path File() const { return game.path() / "autoexec.cfg"; }
    fs::path Journals() const { return state.path() / "state"; }

    test::TempDir game;
    test::TempDir state;
};

TEST_F(RewriteJournalTest, KillAtEachStepOfARewriteInPlaceIsSettledAtTheNextStart) {
#ifdef _WIN32
    GTEST_SKIP() << "no fork here; JournalHeldByARunningRewriteIsLeftAlone and "
                    "IncompleteJournalGoesOnceItIsOld check the journal in one process";
#else
    struct Case {
        const char* what;
        WriteStep killedAt;
        Outcome outcome;
        std::string file;                                      // afterwards
        std::optional<std::string> gameWrites = std::nullopt;  // after the kill
    };
    const std::string kGame = "\"TauntDM0\" \"11111\"\r\n\"GammaLevel\" \"0.8\"\r\n";
    const Case cases[] = {
        {"journal written, file untouched", WriteStep::JournalWritten, Outcome::RolledBack, kOld},
        {"half the new bytes written", WriteStep::HalfWritten, Outcome::RolledBack, kOld},
        {"all written, not cut to size", WriteStep::Written, Outcome::RolledBack, kOld},
        {"all on the disk", WriteStep::Synced, Outcome::Finished, kNew},
        {"half written, then the game wrote", WriteStep::HalfWritten, Outcome::Kept, kGame, kGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), kOld);
        constexpr int kKilled = 42;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const CAtomicFileWriter writer =
                InPlaceWriter(Journals(), [&c](WriteStep step, const std::string&) {
                    if (step == c.killedAt) {
                        _exit(kKilled);
                    }
                    return 0;
                });
            writer.Replace(File().string(), kNew, kOld);
            _exit(0);  // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilled) << status;
        if (c.gameWrites) {
            WriteFile(File(), *c.gameWrites);
        }
        ASSERT_EQ(EntryCount(Journals()), 1u);

        const std::vector<CJournalSettled> settled = SettleRewriteJournals(Journals().string());
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].outcome, c.outcome);
        EXPECT_EQ(fs::path(settled[0].target), fs::canonical(File()));
        EXPECT_EQ(ReadFile(File()), c.file);
        // Told once: the journal is gone.
        EXPECT_EQ(EntryCount(Journals()), 0u);
        EXPECT_TRUE(SettleRewriteJournals(Journals().string()).empty());
    }
#endif
}

TEST_F(RewriteJournalTest, TornFileIsToldFromOneTheGameWroteSince) {
    // What the file may hold when a journal is found, and what becomes of it.
    const std::size_t value = kNew.find("13757");
    // "1375" of the new value, "0" of the old.
    const std::string kTorn = kNew.substr(0, value + 4) + kOld.substr(value + 4);
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: gone
        Outcome outcome;
    };
    const Case cases[] = {
        {"the new bytes", kNew, Outcome::Finished},
        {"the old bytes: not yet touched", kOld, Outcome::RolledBack},
        {"the new bytes' head, the old bytes' tail", kTorn, Outcome::RolledBack},
        {"the new bytes, not cut to size", kNew + kOld.substr(kNew.size()), Outcome::RolledBack},
        {"cut short again while the old bytes went back: \"10750\"",
         kOld.substr(0, value + 2) + kTorn.substr(value + 2), Outcome::RolledBack},
        {"the old bytes with another value: the game's",
         kOld.substr(0, value) + "12000" + kOld.substr(value + 5), Outcome::Kept},
        {"the new bytes and more", kNew + "\"GammaLevel\" \"0.8\"\r\n" + kOld, Outcome::Kept},
        {"empty", std::string(), Outcome::Kept},
        {"gone", std::nullopt, Outcome::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), kOld);
        const std::string target = fs::canonical(File()).string();
        {
            CRewriteJournal journal;
            ASSERT_EQ(journal.Begin(Journals().string(), target, kOld, kNew), 0);
        }  // closed, not finished: as a kill leaves it
        if (c.file) {
            WriteFile(File(), *c.file);
        } else {
            fs::remove(File());
        }
        const std::vector<CJournalSettled> settled = SettleRewriteJournals(Journals().string());
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].outcome, c.outcome);
        EXPECT_EQ(settled[0].target, target);
        if (c.file) {
            EXPECT_EQ(ReadFile(File()), c.outcome == Outcome::RolledBack ? kOld
                                        : c.outcome == Outcome::Finished ? kNew
                                                                         : *c.file);
        } else {
            EXPECT_FALSE(fs::exists(File()));
        }
        EXPECT_EQ(EntryCount(Journals()), 0u);
    }
}

TEST_F(RewriteJournalTest, FileThatCannotBeWrittenNowIsStillLookedAtAndATornOneKeepsItsJournal) {
    // Read-only since the kill (or on a file system mounted read-only after
    // a crash): what the file holds is still told as it is, and a torn one
    // keeps its journal until the old bytes can go back.
    const std::size_t value = kNew.find("13757");
    const std::string kTorn = kNew.substr(0, value + 4) + kOld.substr(value + 4);
    const std::string kGame = kOld.substr(0, value) + "12000" + kOld.substr(value + 5);
    struct Case {
        const char* what;
        std::string file;
        Outcome outcome;
    };
    const Case cases[] = {
        {"torn", kTorn, Outcome::NotRolledBack},
        {"the new bytes", kNew, Outcome::Finished},
        {"the game's", kGame, Outcome::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(File(), c.file);
        const std::string target = fs::canonical(File()).string();
        {
            CRewriteJournal journal;
            ASSERT_EQ(journal.Begin(Journals().string(), target, kOld, kNew), 0);
        }
        fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
        std::vector<CJournalSettled> settled;
        {
            // Wine, run as root, opens a read-only file for writing.
            test::ScopedUserRights rights;
            if (!rights.Binding()) {
                GTEST_SKIP() << test::ScopedUserRights::kNotBinding;
            }
            settled = SettleRewriteJournals(Journals().string());
        }
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].outcome, c.outcome);
        EXPECT_EQ(ReadFile(File()), c.file);
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        if (c.outcome != Outcome::NotRolledBack) {
            EXPECT_EQ(EntryCount(Journals()), 0u);
            continue;
        }
        EXPECT_EQ(settled[0].reason, MakeMessage(MessageId::ReasonPermissionDenied));
        // Once the file may be written again, the next start puts it back.
        ASSERT_EQ(EntryCount(Journals()), 1u);
        settled = SettleRewriteJournals(Journals().string());
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].outcome, Outcome::RolledBack);
        EXPECT_EQ(ReadFile(File()), kOld);
        EXPECT_EQ(EntryCount(Journals()), 0u);
    }
}

TEST_F(RewriteJournalTest, JournalHeldByARunningRewriteIsLeftAlone) {
    WriteFile(File(), kOld);
    std::vector<CJournalSettled> settledMeanwhile;
    std::size_t journalsMeanwhile = 0;
    const CAtomicFileWriter writer =
        InPlaceWriter(Journals(), [&](WriteStep step, const std::string&) {
            if (step == WriteStep::HalfWritten) {
                // Another start of the program, while this rewrite is torn.
                settledMeanwhile = SettleRewriteJournals(Journals().string());
                journalsMeanwhile = EntryCount(Journals());
            }
            return 0;
        });
    const CReplaceResult replaced = writer.Replace(File().string(), kNew, kOld);
    ASSERT_TRUE(replaced.replaced) << English(replaced.error);
    EXPECT_TRUE(replaced.inPlace);
    EXPECT_TRUE(settledMeanwhile.empty());
    EXPECT_EQ(journalsMeanwhile, 1u);
    EXPECT_EQ(ReadFile(File()), kNew);
    EXPECT_EQ(EntryCount(Journals()), 0u);
}

TEST_F(RewriteJournalTest, FailedRewriteInPlacePutsTheOldBytesBackAndLeavesNoJournal) {
    WriteFile(File(), kOld);
    const CAtomicFileWriter writer = InPlaceWriter(
        Journals(),
        [](WriteStep step, const std::string&) { return step == WriteStep::Written ? ENOSPC : 0; });
    const CReplaceResult replaced = writer.Replace(File().string(), kNew, kOld);
    EXPECT_FALSE(replaced.replaced);
    EXPECT_EQ(English(replaced.error), "the disk is full");
    EXPECT_EQ(ReadFile(File()), kOld);
    EXPECT_EQ(EntryCount(Journals()), 0u);
}

TEST_F(RewriteJournalTest, JournalThatCannotBeWrittenStopsTheRewriteBeforeItStarts) {
    WriteFile(File(), kOld);
    WriteFile(Journals(), "a file where the state folder should be");
    const CAtomicFileWriter writer =
        InPlaceWriter(Journals(), [](WriteStep, const std::string&) { return 0; });
    const CReplaceResult replaced = writer.Replace(File().string(), kNew, kOld);
    EXPECT_FALSE(replaced.replaced);
    EXPECT_TRUE(English(replaced.error)
                    .starts_with("the save's journal could not be written in " +
                                 Journals().string() + ": "))
        << English(replaced.error);
    EXPECT_EQ(ReadFile(File()), kOld);
}

TEST_F(RewriteJournalTest, IncompleteJournalGoesOnceItIsOld) {
    // What a kill leaves while the journal itself is written: the file was
    // not touched yet. A young one may be a rewrite that is just starting.
    fs::create_directories(Journals());
    WriteFile(File(), kOld);
    const fs::path torn = Journals() / "rewrite-0123456789abcdef.journal";
    const fs::path empty = Journals() / "rewrite-fedcba9876543210.journal";
    const fs::path other = Journals() / "unsaved-taunts.record";
    WriteFile(torn, "JIBELOOM REWRITE JOURNAL 1\ntarget 12\n/some/file");
    WriteFile(empty, "");
    WriteFile(other, "not a journal");
    fs::last_write_time(other, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    EXPECT_TRUE(SettleRewriteJournals(Journals().string()).empty());
    EXPECT_EQ(EntryCount(Journals()), 3u);
    for (const fs::path& path : {torn, empty}) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    EXPECT_TRUE(SettleRewriteJournals(Journals().string()).empty());
    EXPECT_FALSE(fs::exists(torn));
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(ReadFile(File()), kOld);
    // No state folder at all: nothing to settle.
    EXPECT_TRUE(SettleRewriteJournals((state.path() / "none").string()).empty());
}

}  // namespace
}  // namespace jibeloom
