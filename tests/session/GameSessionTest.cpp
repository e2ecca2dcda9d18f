// The game session: what opening a folder gives, which slots are modified,
// what a save writes, and the start-up load beside the window's set-up.

#include "session/GameSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/EnglishText.h"
#include "support/FileBytes.h"
#include "support/FileClocks.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

class GameSessionTest : public ::testing::Test {
protected:
    // A sample game in a folder of its own, with a separator at its end.
    std::string MakeGame(const test::TempDir& dir, std::vector<int> voices = {10000, 10001}) {
        CSampleGame game;
        game.m_aVoiceIds = std::move(voices);
        game.m_bSubtitleModule = false;
        std::string error;
        EXPECT_TRUE(game.Write(dir.str(), error)) << error;
        return dir.str() + "/";
    }
    static CGameSession::Options Silent() {
        CGameSession::Options options;
        options.audioSink = "fakesink";
        // Every file here is long left alone: no save waits for it to settle.
        options.config.clock = &test::SettledFileClock::Instance();
        return options;
    }

    test::TempDir m_dir;
    CSampleGame m_game;
};

TEST_F(GameSessionTest, ModifiedSlotsAreTheValuesThatDifferFromTheFileNotTheEdits) {
    CGameSession session(Silent());
    const CGameOpened opened = session.Open(MakeGame(m_dir));
    EXPECT_TRUE(opened.messages.empty());
    EXPECT_EQ(session.Taunt(0), std::to_string(m_game.m_aTaunts[0]));
    EXPECT_FALSE(session.IsModified());

    session.SetTaunt(11, "10001");
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(session.ModifiedSlots(), CTauntSlotMask().set(11));
    session.SetTaunt(11, std::to_string(m_game.m_aTaunts[11]));  // typed and taken back
    EXPECT_FALSE(session.IsModified());
    session.SetTaunt(0, "");
    EXPECT_EQ(session.ModifiedSlots(), CTauntSlotMask().set(0));
}

// A save writes what the user changed into the file as the game left it,
// and the session then holds the file's values, unmodified.
TEST_F(GameSessionTest, SaveWritesTheModifiedSlotsIntoTheFileAsItIsAndTakesItsValues) {
    CGameSession session(Silent());
    const std::string folder = MakeGame(m_dir);
    session.Open(folder);
    session.SetTaunt(1, "10001");
    session.SetTaunt(2, "99999");  // no voice line: saved, and said so
    // The game writes slot DM3 meanwhile.
    const fs::path cfg = fs::path(folder) / "autoexec.cfg";
    std::string text = ReadFile(cfg);
    const std::string dm3 = "\"TauntDM3\" \"" + std::to_string(m_game.m_aTaunts[3]) + "\"";
    ASSERT_NE(text.find(dm3), std::string::npos);
    text.replace(text.find(dm3), dm3.size(), "\"TauntDM3\" \"13000\"");
    std::ofstream(cfg, std::ios::binary | std::ios::trunc) << text;

    const CGameSaved saved = session.Save();
    ASSERT_TRUE(saved) << English(saved.result.error);
    EXPECT_EQ(saved.noVoiceLine, CTauntSlotMask().set(2));
    EXPECT_EQ(session.Taunt(1), "10001");
    EXPECT_EQ(session.Taunt(3), "13000");  // the game's write stays, and is shown
    EXPECT_FALSE(session.IsModified());
    CGameSession reread(Silent());
    reread.Open(folder);
    EXPECT_EQ(reread.Taunts(), session.Taunts());
}

// A save expects the taunt lines that the last read or save found: a new
// file without one of them is waited on as half-written; one that never had
// them, only for the moment that any new file is.
TEST_F(GameSessionTest, SaveWaitsLongerOnANewFileLackingTheLinesTheLastReadFound) {
    const std::string folder = MakeGame(m_dir);
    const fs::path cfg = fs::path(folder) / "autoexec.cfg";
    const std::string whole = ReadFile(cfg);
    const std::string fewer = whole.substr(0, whole.find("\"GammaLevel\""));
    struct Case {
        const char* what;
        std::string read;  // the file when the session read it
        std::chrono::milliseconds waited;
    };
    const Case cases[] = {
        {"read whole", whole, kSettleQuietLacking},
        {"read without those lines", fewer, kSettleQuiet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SteppedFileClock clock;
        CGameSession::Options options = Silent();
        options.config.clock = &clock;
        CGameSession session(std::move(options));
        clock.Write(cfg, c.read);
        session.Open(folder);
        session.SetTaunt(0, "10042");
        clock.Write(cfg, fewer);  // and so it stays
        const CGameSaved saved = session.Save();
        ASSERT_TRUE(saved) << English(saved.result.error);
        EXPECT_EQ(clock.Passed(), c.waited);
        // Once more, on the file as changed a moment ago: the session now
        // expects the lines that its save left, not those it read.
        clock.Write(cfg, ReadFile(cfg));
        test::SetWriteTime(cfg, clock.Now() - kSettleQuiet);
        session.SetTaunt(0, "10043");
        ASSERT_TRUE(session.Save());
        EXPECT_EQ(clock.Passed(), c.waited);
    }
}

TEST_F(GameSessionTest, FailedSaveKeepsTheEditsModified) {
    CGameSession session(Silent());
    const std::string folder = MakeGame(m_dir);
    session.Open(folder);
    session.SetTaunt(1, "10001");
    fs::remove(fs::path(folder) / "autoexec.cfg");
    const CGameSaved saved = session.Save();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.result.error);
    EXPECT_EQ(session.Taunt(1), "10001");
    EXPECT_TRUE(session.IsModified());
}

// Opening tells the archive's messages first, then why the file could not be
// read; a missing file is no news. Loading alone keeps the slots.
TEST_F(GameSessionTest, OpenTellsTheArchiveThenTheFileAndLoadKeepsTheSlots) {
    const std::string folder = MakeGame(m_dir);
    CGameSession session(Silent());
    session.Open(folder);
    session.SetTaunt(0, "10001");
    const CGameLoaded again = session.Load(folder);
    EXPECT_TRUE(again.report.messages.empty());
    EXPECT_EQ(session.Taunt(0), "10001");

    fs::remove(fs::path(folder) / "Vantelle2.rez");
    fs::remove(fs::path(folder) / "autoexec.cfg");
    fs::create_directory(fs::path(folder) / "autoexec.cfg");  // there, but no file to read
    const CGameOpened opened = session.Open(folder);
    ASSERT_EQ(opened.messages.size(), 2u);
    EXPECT_EQ(opened.messages[0].id, MessageId::ArchiveOpenFailedWhy) << opened.messages[0];
    EXPECT_EQ(opened.messages[1].id, MessageId::CouldNotRead) << opened.messages[1];
    EXPECT_NE(English(opened.messages[1]).find("autoexec.cfg"), std::string::npos);
    EXPECT_EQ(session.Taunts(), CTauntSlots());
    EXPECT_FALSE(session.IsModified());

    fs::remove(fs::path(folder) / "autoexec.cfg");
    EXPECT_EQ(session.Open(folder).messages.size(), 1u);  // only the archive's
}

// The load begun beside the window's set-up is taken by the Load of its
// folder; a Load of another folder waits for it and loads its own.
TEST_F(GameSessionTest, BegunLoadIsTakenByItsFolderOnly) {
    const test::TempDir other;
    const std::string first = MakeGame(m_dir, {10000, 10001});
    const std::string second = MakeGame(other, {10002});
    for (const bool sameFolder : {true, false}) {
        SCOPED_TRACE(sameFolder);
        CGameSession session(Silent());
        session.BeginLoad(first);
        const std::string folder = sameFolder ? first : second;
        const CGameLoaded loaded = session.Load(folder);
        EXPECT_EQ(loaded.report.outcome, RezLoadReport::Outcome::Loaded);
        EXPECT_EQ(session.GameFolder(), folder);
        EXPECT_EQ(session.HasVoice(10001), sameFolder);
        EXPECT_EQ(session.HasVoice(10002), !sameFolder);
    }
    // Begun and never taken: the session waits for it as it goes.
    CGameSession abandoned(Silent());
    abandoned.BeginLoad(first);
}

TEST_F(GameSessionTest, VoiceTextsAreTheBuiltInOnesWithoutSubtitles) {
    CGameSession session(Silent());
    session.Open(MakeGame(m_dir));
    EXPECT_EQ(&session.VoiceLines(), &CVoiceLineTable::BuiltIn());
    EXPECT_EQ(session.VoiceText(10000), CVoiceLineTable::BuiltIn().Lookup(10000).value());
    EXPECT_EQ(session.VoiceText(-1), "");
    EXPECT_FALSE(session.SubtitleCredit());
}

}  // namespace
}  // namespace jibeloom
