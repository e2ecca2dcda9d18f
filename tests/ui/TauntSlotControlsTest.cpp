// The slots as the window shows them, and the save messages that name them.

#include "ui/TauntSlotControls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScopedUserRights.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

// Checks the table that ties each taunt slot to its controls in the window, and then the texts
// made from the result of a save. The table test walks kTauntSlots and kTauntSlotControls with one
// index, so both must keep the same order. For the save texts, a fixture writes a small
// autoexec.cfg into a temporary folder and loads it, which gives slots that agree with the file.
// Each test changes a few slots or the file, saves through CTauntConfig and compares the texts
// built from the result.
TEST(TauntSlotControls, TableRowsInStorageOrder) {
    struct Row {
        const char* name;
        int editId;
        int buttonId;
        const char* group;
        int row;
        const char* caption;
    };
    // The position here is the slot's index: 0 to 3 Death Match, 4 to 7 Harm, 8 to 11 Unity. The
    // IDs have gaps (edit IDs go from 1001 to 1004 and from 1010 to 1015, button IDs from 1012 to
    // 1020), so they cannot be computed from the index and are spelled out.
    const Row rows[] = {
        {"DM0", 1001, 1012, "Death Match Taunts", 1, "Taunt 1"},
        {"DM1", 1004, 1020, "Death Match Taunts", 2, "Taunt 2"},
        {"DM2", 1005, 1021, "Death Match Taunts", 3, "Taunt 3"},
        {"DM3", 1006, 1022, "Death Match Taunts", 4, "Taunt 4"},
        {"HARM0", 1007, 1023, "Harm Taunts", 1, "Taunt 1"},
        {"HARM1", 1008, 1024, "Harm Taunts", 2, "Taunt 2"},
        {"HARM2", 1009, 1025, "Harm Taunts", 3, "Taunt 3"},
        {"HARM3", 1010, 1026, "Harm Taunts", 4, "Taunt 4"},
        {"Unity0", 1015, 1027, "Unity Taunts", 1, "Taunt 1"},
        {"Unity1", 1016, 1028, "Unity Taunts", 2, "Taunt 2"},
        {"Unity2", 1017, 1029, "Unity Taunts", 3, "Taunt 3"},
        {"Unity3", 1018, 1030, "Unity Taunts", 4, "Taunt 4"},
    };
    // Fatal, because the loop below indexes rows up to kTauntSlotCount and would read past its end
    // if it were shorter.
    ASSERT_EQ(std::size(rows), kTauntSlotCount);
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        SCOPED_TRACE(rows[i].name);
        const CTauntSlotControls& controls = kTauntSlotControls[i];
        EXPECT_EQ(kTauntSlots[i].name, rows[i].name);
        EXPECT_EQ(controls.editId, rows[i].editId);
        EXPECT_EQ(controls.buttonId, rows[i].buttonId);
        EXPECT_EQ(controls.group, rows[i].group);
        EXPECT_EQ(controls.row, rows[i].row);
        EXPECT_EQ(controls.buttonCaption, rows[i].caption);
    }
    // The named constants must agree with the table as well: 1018 is the edit ID in the last row,
    // 1023 the button ID of HARM0.
    EXPECT_EQ(IDC_EDIT_UNITY3, 1018);
    EXPECT_EQ(IDC_SET_HARM0, 1023);
}

TEST(TauntSlotCaptionTest, NamesEverySlotByItsGroupAndButton) {
    EXPECT_EQ(TauntSlotCaption(0), "Death Match Taunt 1");
    // Four slots make a group and captions count from 1: index 3 is the last of the first group,
    // index 5 is 4 + 1 and so the second of Harm.
    EXPECT_EQ(TauntSlotCaption(3), "Death Match Taunt 4");
    EXPECT_EQ(TauntSlotCaption(5), "Harm Taunt 2");
    EXPECT_EQ(TauntSlotCaption(11), "Unity Taunt 4");
}

// Saves of a small autoexec.cfg, and what the window says about them.
class TauntSaveTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only DM0, HARM2 and Unity3 get a line; the tests use Unity1 as a slot without one.
        // Binary mode keeps the \r\n endings as written. The stream is a temporary, closed at the
        // end of this statement, so the load below finds the whole file.
        std::ofstream(dir.path() / "autoexec.cfg", std::ios::binary)
            << "// Vantelle start-up\r\n\"TauntDM0\" \"10000\"\r\nbind x \"say hi\"\r\n"
               "\"TauntHARM2\" \"10002\"\r\n\"TauntUnity3\" \"10003\"\r\n";
        const CTauntLoadResult loaded = config.LoadTaunts(dir.str());
        // A fatal failure in SetUp keeps the test body from running, and taunts is not
        // dereferenced when the load gave none.
        ASSERT_TRUE(loaded.taunts);
        slots = *loaded.taunts;
    }

    test::TempDir dir;
    CTauntConfig config;
    CTauntSlots slots;
};

TEST_F(TauntSaveTextTest, SlotWithoutAVoiceIdIsNamedByItsCaption) {
    slots.m_strTauntDM0 = "13757";
    // One bad slot fails the whole save, although DM0 holds a proper ID. Names count from 0 and
    // captions from 1, so HARM2 is told as Harm Taunt 3.
    slots.m_strTauntHARM2 = "abc";
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(TauntSaveErrorText(save),
              "Could not write 'autoexec.cfg': Harm Taunt 3 holds no voice ID.");
}

TEST_F(TauntSaveTextTest, OtherFailuresGiveTheSaveReason) {
    // The slots were loaded while the file was there, so it is the save that finds it missing; it
    // reports this and does not succeed by making a new file.
    std::filesystem::remove(dir.path() / "autoexec.cfg");
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    EXPECT_FALSE(save.saved);
    EXPECT_EQ(TauntSaveErrorText(save),
              "Could not write 'autoexec.cfg': the file is not in the game folder.");
}

TEST_F(TauntSaveTextTest, SaveNamesTheSlotsWhoseValuesDidNotReachTheFile) {
    slots.m_strTauntDM0.clear();       // has a line, now empty
    slots.m_strTauntHARM2 = "10500";   // has a line, written
    slots.m_strTauntUnity1 = "12000";  // no line in the file
    CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    // The notes come in slot order, DM0 (0) before Unity1 (9). HARM2 was written and gets none.
    EXPECT_EQ(TauntSaveNoteTexts(save),
              (std::vector<std::string>{
                  "Death Match Taunt 1 is empty: its line in autoexec.cfg was left as it was.",
                  "Unity Taunt 2 has no line in autoexec.cfg: its value was not saved."}));

    // Empty slots without a line, and written ones, say nothing.
    slots.m_strTauntDM0 = "10001";
    // DM0 can be written now because the save before left its line in place. Unity1 still has no
    // line, but being empty it has no value to lose.
    slots.m_strTauntUnity1.clear();
    save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_TRUE(TauntSaveNoteTexts(save).empty());
}

TEST_F(TauntSaveTextTest, SaveNamesTheSlotsItWroteWithAnIdOfNoVoiceLineAmongTheOthers) {
    slots.m_strTauntDM0 = "99999";     // has a line, written
    slots.m_strTauntHARM2.clear();     // has a line, now empty
    slots.m_strTauntUnity1 = "99998";  // no line in the file: not written
    CTauntSlotMask noVoiceLine;
    // Bits are slot indexes: 0 is DM0, 9 is Unity1. Bit 9 is set to show that a slot that was not
    // written gets only the note about its absent line.
    noVoiceLine.set(0).set(9);
    const CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(TauntSaveNoteTexts(save, noVoiceLine),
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
    // The error_code overload does not throw, so a file system without hard links skips the test.
    // The later links use the throwing one.
    fs::create_hard_link(file, dir.path() / "one.cfg", ec);
    if (ec) {
        GTEST_SKIP() << "hard links cannot be made here: " << ec.message();
    }
    slots.m_strTauntDM0 = "10001";
    CTauntSaveResult save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(TauntSaveNoteTexts(save),
              std::vector<std::string>{
                  "'autoexec.cfg' had 1 other name (a hard link); it keeps the old content."});

    // The save above left one.cfg with the old content, so autoexec.cfg has a single name again.
    // Two new links therefore give 2 other names, not 3.
    fs::create_hard_link(file, dir.path() / "two.cfg");
    fs::create_hard_link(file, dir.path() / "three.cfg");
    slots.m_strTauntDM0 = "10002";
    save = config.SaveTaunts(dir.str(), slots);
    ASSERT_TRUE(save.saved);
    EXPECT_EQ(TauntSaveNoteTexts(save),
              std::vector<std::string>{
                  "'autoexec.cfg' had 2 other names (hard links); they keep the old content."});

    // In place, the file keeps all its names: only that is told, after the slots.
    fs::create_hard_link(file, dir.path() / "four.cfg");
    slots.m_strTauntDM0.clear();
    // A changed value for a slot with a line, so that there is something to write; the cleared DM0
    // leaves its line alone.
    slots.m_strTauntHARM2 = "10003";
    {
        test::ScopedUserRights rights;
        if (!rights.Binding()) {
            GTEST_SKIP() << test::ScopedUserRights::kNotBinding;
        }
        // Without write permission on the folder no new file can be put in the old one's place,
        // which leaves rewriting the file itself.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        save = config.SaveTaunts(dir.str(), slots);
    }
    // Given back before the fatal check below, so that a failed save does not leave the folder
    // locked.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_TRUE(save.saved) << save.error;
    EXPECT_EQ(TauntSaveNoteTexts(save),
              (std::vector<std::string>{
                  "Death Match Taunt 1 is empty: its line in autoexec.cfg was left as it was.",
                  "The folder of 'autoexec.cfg' cannot be written to, so the file was rewritten "
                  "in place."}));
}

}  // namespace
}  // namespace jibeloom
