// The slots as the window shows them, and the save messages that name them.

#include "session/SlotTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "support/EnglishText.h"
#include "support/FileClocks.h"
#include "support/ScopedUserRights.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

// Each slot has its row in the group of its name: a "Taunt N" button in row N
// of "Death Match Taunts", "Harm Taunts" or "Unity Taunts", and a caption for
// messages that names both. No two slots share a place or a caption. The
// window puts the row's mnemonic on the button's last character, and the
// command line takes "Death Match 1" for DM0: both rest on this.
TEST(TauntSlotCaptions, EachSlotHasARowOfItsGroupAndACaptionOfItsOwn) {
    const std::map<std::string, std::string> groupOf = {
        {"DM", "Death Match"}, {"HARM", "Harm"}, {"Unity", "Unity"}};
    std::set<std::pair<std::string_view, int>> places;
    std::set<std::string> captions;
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        const std::string name(kTauntSlots[i].name);  // "HARM2": row 3 of Harm
        SCOPED_TRACE(name);
        const std::string group = groupOf.at(name.substr(0, name.size() - 1));
        const int row = name.back() - '0' + 1;
        const CTauntSlotCaptions& slot = kTauntSlotCaptions[i];
        EXPECT_EQ(slot.group, group + " Taunts");
        EXPECT_EQ(slot.row, row);
        EXPECT_EQ(slot.buttonCaption, "Taunt " + std::to_string(row));
        EXPECT_EQ(TauntSlotGroupName(i), group);
        EXPECT_EQ(TauntSlotCaption(i), group + " Taunt " + std::to_string(row));
        places.insert({slot.group, slot.row});
        captions.insert(TauntSlotCaption(i));
    }
    EXPECT_EQ(places.size(), kTauntSlotCount);
    EXPECT_EQ(captions.size(), kTauntSlotCount);
}

// Saves of a small autoexec.cfg, and what the window says about them.
class TauntSaveTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "autoexec.cfg", std::ios::binary)
            << "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\nbind x \"say hi\"\r\n"
               "\"TauntHARM2\" \"10002\"\r\n\"TauntUnity3\" \"10003\"\r\n";
        const CTauntLoadResult loaded = config.LoadTaunts(dir.str());
        ASSERT_TRUE(loaded.taunts);
        slots = *loaded.taunts;
    }

    // Every file here is long left alone: no save waits for it to settle.
    static CTauntConfig Settled() {
        CTauntConfig::Options options;
        options.clock = &test::SettledFileClock::Instance();
        return CTauntConfig(std::move(options));
    }

    test::TempDir dir;
    CTauntConfig config = Settled();
    CTauntSlots slots;
};

TEST_F(TauntSaveTextTest, SlotWithoutAVoiceIdIsNamedByItsCaption) {
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntHARM2 = "abc";
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(English(TauntSaveError(save)),
              "Could not write 'autoexec.cfg': Harm Taunt 3 holds no voice ID.");
}

TEST_F(TauntSaveTextTest, OtherFailuresGiveTheSaveReason) {
    std::filesystem::remove(dir.path() / "autoexec.cfg");
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(English(TauntSaveError(save)),
              "Could not write 'autoexec.cfg': the file is not in the game folder.");
}

TEST_F(TauntSaveTextTest, SaveNamesTheSlotsWhoseValuesDidNotReachTheFile) {
    slots.m_strTauntDM0.clear();       // has a line, now empty
    slots.m_strTauntHARM2 = "10500";   // has a line, written
    slots.m_strTauntUnity1 = "12000";  // no line in the file
    CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(English(TauntSaveNotes(save)),
              (std::vector<std::string>{
                  "Death Match Taunt 1 is empty: its line in autoexec.cfg was left as it was.",
                  "Unity Taunt 2 has no line in autoexec.cfg: its value was not saved."}));

    // Empty slots without a line, and written ones, say nothing.
    slots.m_strTauntDM0 = "10001";
    slots.m_strTauntUnity1.clear();
    save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_TRUE(English(TauntSaveNotes(save)).empty());
}

TEST_F(TauntSaveTextTest, SaveNamesTheSlotsItWroteWithAnIdOfNoVoiceLineAmongTheOthers) {
    slots.m_strTauntDM0 = "99999";     // has a line, written
    slots.m_strTauntHARM2.clear();     // has a line, now empty
    slots.m_strTauntUnity1 = "99998";  // no line in the file: not written
    CTauntSlotMask noVoiceLine;
    noVoiceLine.set(0).set(9);
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(English(TauntSaveNotes(save, noVoiceLine)),
              (std::vector<std::string>{
                  "Death Match Taunt 1 holds 99999, which is no voice line's ID; it was saved as "
                  "it is.",
                  "Harm Taunt 3 is empty: its line in autoexec.cfg was left as it was.",
                  "Unity Taunt 2 has no line in autoexec.cfg: its value was not saved."}));
}

TEST_F(TauntSaveTextTest, SaveSaysWhatBecameOfTheFileItself) {
    namespace fs = std::filesystem;
    const fs::path file = dir.path() / "autoexec.cfg";
    std::error_code ec;
    fs::create_hard_link(file, dir.path() / "one.cfg", ec);
    if (ec) {
        GTEST_SKIP() << "hard links cannot be made here: " << ec.message();
    }
    slots.m_strTauntDM0 = "10001";
    CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(English(TauntSaveNotes(save)),
              std::vector<std::string>{
                  "'autoexec.cfg' had 1 other name (a hard link); it keeps the old content."});

    fs::create_hard_link(file, dir.path() / "two.cfg");
    fs::create_hard_link(file, dir.path() / "three.cfg");
    slots.m_strTauntDM0 = "10002";
    save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(English(TauntSaveNotes(save)),
              std::vector<std::string>{
                  "'autoexec.cfg' had 2 other names (hard links); they keep the old content."});

    // In place, the file keeps all its names: only that is told, after the slots.
    fs::create_hard_link(file, dir.path() / "four.cfg");
    slots.m_strTauntDM0.clear();
    slots.m_strTauntHARM2 = "10003";
    {
        test::ScopedUserRights rights;
        if (!rights.Binding()) {
            GTEST_SKIP() << test::ScopedUserRights::kNotBinding;
        }
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        save = config.SaveTaunts(dir.str(), slots);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_TRUE(save.saved) << English(save.error);
    EXPECT_EQ(English(TauntSaveNotes(save)),
              (std::vector<std::string>{
                  "Death Match Taunt 1 is empty: its line in autoexec.cfg was left as it was.",
                  "The folder of 'autoexec.cfg' cannot be written to, so the file was rewritten "
                  "in place."}));
}

}  // namespace
}  // namespace jibeloom
