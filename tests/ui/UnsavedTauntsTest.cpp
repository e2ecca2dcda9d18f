// The window's unsaved taunts kept against a run that ends badly: recorded
// in the state folder as they change, offered back at the next start on the
// same folder, and gone once saved or given up.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLockFile>
#include <QProperty>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileHome.h"
#include "app/StateFolder.h"
#include "app/TauntApp.h"
#include "app/UnsavedRecord.h"
#include "config/TauntSlots.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/FilledWindow.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

constexpr int kWindowTimeoutMs = 30000;

class UnsavedTauntsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // A sample game in `dir`, the folder with its trailing separator.
    std::string MakeGame(const test::TempDir& dir) {
        CSampleGame game;
        game.m_aVoiceIds = {10000, 10001};
        game.m_bSubtitleModule = false;
        game.m_bOtherDirectories = false;
        std::string error;
        EXPECT_TRUE(game.Write(dir.str(), error)) << error;
        return dir.str() + test::kSeparator;
    }

    // A window on `folder`, set up, shown and active.
    std::unique_ptr<CTauntDlg> Open(const std::string& folder) {
        auto dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{folder, {}},
                                               CVoiceLineTable::BuiltIn(), "fakesink sync=true");
        dlg->OnInitDialog();
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get(), kWindowTimeoutMs));
        EXPECT_TRUE(test::WaitForVoiceList(*dlg));
        return dlg;
    }

    static QLineEdit* Edit(CTauntDlg& dlg, std::size_t slot) {
        const std::string_view name = kTauntSlots[slot].name;
        return dlg.findChild<QLineEdit*>(
            QStringLiteral("IDC_EDIT_") +
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper());
    }
    // Replaces the slot's text by typing `text` into it.
    static void Type(CTauntDlg& dlg, std::size_t slot, const char* text) {
        QLineEdit* edit = Edit(dlg, slot);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static void Save(CTauntDlg& dlg) {
        dlg.findChild<QAction*>(QStringLiteral("ID_FILE_SAVE"))->trigger();
    }
    static QTimer* RecordTimer(CTauntDlg& dlg) {
        return dlg.findChild<QTimer*>(QStringLiteral("unsavedRecordTimer"));
    }
    // The wait after the first edit has passed.
    static void PauseAfterTyping(CTauntDlg& dlg) {
        QTimer* timer = RecordTimer(dlg);
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }

    fs::path StateFolder() const { return fs::path(StateFolderPath(m_home.AppName()).value()); }
    // The records in the state folder, by name.
    std::vector<fs::path> Records() const {
        std::vector<fs::path> records;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(StateFolder(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("unsaved-", 0) == 0 && entry.path().extension() == ".ini") {
                records.push_back(entry.path());
            }
        }
        return records;
    }

    // A window on `folder` whose DM1 and HARM0 were typed and recorded, then
    // ended without closing; gives its record.
    fs::path LeaveEdits(const std::string& folder) {
        auto dlg = Open(folder);
        Type(*dlg, 1, "10077");
        Type(*dlg, 4, "10001");
        PauseAfterTyping(*dlg);
        dlg.reset();
        const std::vector<fs::path> records = Records();
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? fs::path() : records[0];
    }

    static QString TheQuestion() {
        return QStringLiteral(
            "Jibeloom ended with unsaved taunts: Death Match Taunt 2 = 10077, Harm Taunt 1 = "
            "10001. Restore them?");
    }

    test::TempDir m_data;
    test::ScopedEnv m_dataEnv{"XDG_DATA_HOME", m_data.str().c_str()};
    test::ProfileHome m_home;
    test::TempDir m_folder;
    test::TempDir m_other;
    CTauntApp m_app{m_home.AppName()};
    test::ScriptedPrompts m_prompts;
};

TEST_F(UnsavedTauntsTest, EditsOfARunThatEndedBadlyAreOfferedBackAsEditsNotSaved) {
    enum class End { Destroyed, Killed, Signal };
    for (const End end : {End::Destroyed, End::Killed, End::Signal}) {
        SCOPED_TRACE(static_cast<int>(end));
        const test::TempDir dir;
        const std::string game = MakeGame(dir);
        const std::string autoexec = ReadFile(dir.path() / "autoexec.cfg");
        {
            auto dlg = Open(game);
            Type(*dlg, 1, "10077");
            Type(*dlg, 4, "10001");
            if (end == End::Signal) {
                // Written at once, with no pause after the typing.
                dlg->EndAtOnce();
            } else {
                PauseAfterTyping(*dlg);
            }
            ASSERT_EQ(Records().size(), 1u);
            dlg.reset();  // neither closed nor asked
        }
        const fs::path record = Records().at(0);
        if (end == End::Killed) {
            // The lock a killed run leaves: one as this process writes it,
            // naming a process that is gone.
            const fs::path probePath = m_data.path() / "probe.lock";
            QLockFile probe(QString::fromStdString(probePath.string()));
            ASSERT_TRUE(probe.lock());
            const std::string held = ReadFile(probePath);
            probe.unlock();
            std::ofstream(fs::path(record.string() + ".lock"), std::ios::binary)
                << "2147483646" << held.substr(held.find('\n'));
        }
        EXPECT_EQ(ReadFile(dir.path() / "autoexec.cfg"), autoexec);

        m_prompts.m_yesNoQuestions.clear();
        m_prompts.SetNextYesNoAnswer(true);
        auto dlg = Open(game);
        EXPECT_EQ(m_prompts.m_yesNoQuestions, std::vector<QString>{TheQuestion()});
        EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10077"));
        EXPECT_EQ(Edit(*dlg, 4)->text(), QStringLiteral("10001"));
        EXPECT_EQ(Edit(*dlg, 0)->text(), QStringLiteral("10000"));
        EXPECT_EQ(dlg->Session().ModifiedSlots(), CTauntSlotMask(0b10010));
        EXPECT_TRUE(dlg->isWindowModified());
        EXPECT_EQ(ReadFile(dir.path() / "autoexec.cfg"), autoexec);
        // Still kept, now by this window, until they are saved or given up.
        EXPECT_EQ(Records(), std::vector<fs::path>{record});
        dlg->EndWindow();
    }
}

TEST_F(UnsavedTauntsTest, DecliningTheOfferRemovesTheRecord) {
    const std::string game = MakeGame(m_folder);
    LeaveEdits(game);

    m_prompts.SetNextYesNoAnswer(false);
    auto dlg = Open(game);
    EXPECT_EQ(m_prompts.m_yesNoQuestions, std::vector<QString>{TheQuestion()});
    // No throws them away for good: a hasty Enter or Esc must keep them.
    EXPECT_EQ(m_prompts.m_yesNoSafeAnswers, std::vector{IPrompts::SafeAnswer::Yes});
    EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10005"));
    EXPECT_FALSE(dlg->Session().IsModified());
    EXPECT_TRUE(Records().empty());
    dlg.reset();

    auto again = Open(game);
    EXPECT_EQ(m_prompts.m_yesNoQuestions.size(), 1u);
}

// The wait for the record runs on while the question is on screen: it must
// not take the record being offered, which a kill then would lose.
TEST_F(UnsavedTauntsTest, TheRecordStaysWhileItIsOffered) {
    const std::string game = MakeGame(m_folder);
    const fs::path record = LeaveEdits(game);
    const std::string recorded = ReadFile(record);
    bool asked = false;
    m_prompts.m_whileAsking = [&] {
        asked = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<CTauntDlg*>(widget);
                dlg != nullptr && RecordTimer(*dlg)->isActive()) {
                QMetaObject::invokeMethod(RecordTimer(*dlg), "timeout");
            }
        }
        EXPECT_TRUE(fs::exists(record));
        EXPECT_EQ(ReadFile(record), recorded);
    };
    m_prompts.SetNextYesNoAnswer(true);
    auto dlg = Open(game);
    m_prompts.m_whileAsking = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10077"));
    EXPECT_EQ(Records(), std::vector<fs::path>{record});
    dlg->EndWindow();
}

// A kill while the record is written leaves the writer's temporary file
// beside the record as it was; the next window to hold the record takes it
// away, and leaves the temporary file of a record another window holds.
TEST_F(UnsavedTauntsTest, AWriteCutShortLeavesTheRecordAsItWasAndItsTemporaryFileGoes) {
    const std::string game = MakeGame(m_folder);
    const fs::path record = LeaveEdits(game);
    const fs::path cutShort = record.string() + ".aB3xYz";
    std::ofstream(cutShort, std::ios::binary) << "[Unsaved]\nFol";
    const fs::path notOurs = record.string() + ".old";
    std::ofstream(notOurs, std::ios::binary) << "x";

    auto other = Open(MakeGame(m_other));
    Type(*other, 1, "10066");
    PauseAfterTyping(*other);
    std::vector<fs::path> records = Records();
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
    ASSERT_EQ(records.size(), 1u);
    const fs::path othersCutShort = records[0].string() + ".Qw12Er";
    std::ofstream(othersCutShort, std::ios::binary) << "x";

    m_prompts.SetNextYesNoAnswer(true);
    auto dlg = Open(game);
    EXPECT_EQ(m_prompts.m_yesNoQuestions, std::vector<QString>{TheQuestion()});
    EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10077"));
    EXPECT_FALSE(fs::exists(cutShort));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::exists(othersCutShort));
    dlg->EndWindow();
    other->EndWindow();
}

TEST_F(UnsavedTauntsTest, WhatTheFileHoldsByNowIsNotOfferedBack) {
    const std::string game = MakeGame(m_folder);
    const fs::path cfg = m_folder.path() / "autoexec.cfg";
    const auto set = [&cfg](const std::string& from, const std::string& to) {
        std::string text = ReadFile(cfg);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::ofstream(cfg, std::ios::binary | std::ios::trunc) << text.replace(at, from.size(), to);
    };
    // Saved meanwhile by another way (the command line): only the rest is offered.
    LeaveEdits(game);
    set("\"TauntDM1\" \"10005\"", "\"TauntDM1\" \"10077\"");
    m_prompts.SetNextYesNoAnswer(true);
    auto dlg = Open(game);
    EXPECT_EQ(m_prompts.m_yesNoQuestions,
              std::vector<QString>{QStringLiteral(
                  "Jibeloom ended with unsaved taunts: Harm Taunt 1 = 10001. Restore them?")});
    EXPECT_EQ(dlg->Session().ModifiedSlots(), CTauntSlotMask(0b10000));
    dlg->EndWindow();

    // All of it: nothing is asked, and the record goes.
    m_prompts.m_yesNoQuestions.clear();
    const fs::path record = LeaveEdits(game);
    set("\"TauntHARM0\" \"11000\"", "\"TauntHARM0\" \"10001\"");
    dlg = Open(game);
    EXPECT_TRUE(m_prompts.m_yesNoQuestions.empty());
    EXPECT_FALSE(dlg->Session().IsModified());
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(UnsavedTauntsTest, SavingOrLeavingTheEditsClearsTheRecord) {
    enum class Way { Save, CloseAndSave, CloseAndDiscard, TypedBack };
    for (const Way way : {Way::Save, Way::CloseAndSave, Way::CloseAndDiscard, Way::TypedBack}) {
        SCOPED_TRACE(static_cast<int>(way));
        const test::TempDir dir;
        const std::string game = MakeGame(dir);
        auto dlg = Open(game);
        Type(*dlg, 1, "10077");
        PauseAfterTyping(*dlg);
        ASSERT_EQ(Records().size(), 1u);
        switch (way) {
            case Way::Save:
                Save(*dlg);
                EXPECT_TRUE(Records().empty());
                dlg->close();
                break;
            case Way::CloseAndSave:
                m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Save);
                dlg->close();
                break;
            case Way::CloseAndDiscard:
                m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
                dlg->close();
                break;
            case Way::TypedBack:
                Type(*dlg, 1, "10005");
                PauseAfterTyping(*dlg);
                EXPECT_TRUE(Records().empty());
                dlg->close();
                break;
        }
        EXPECT_FALSE(dlg->isVisible());
        dlg.reset();
        EXPECT_TRUE(Records().empty());
        auto next = Open(game);
        EXPECT_TRUE(m_prompts.m_yesNoQuestions.empty());
        next->EndWindow();
    }
}

TEST_F(UnsavedTauntsTest, ARecordThatARunningWindowHoldsIsNeitherOfferedNorRemoved) {
    const std::string game = MakeGame(m_folder);
    auto first = Open(game);
    Type(*first, 1, "10077");
    PauseAfterTyping(*first);
    ASSERT_EQ(Records().size(), 1u);
    const fs::path held = Records()[0];
    const std::string heldBytes = ReadFile(held);

    // A second window on the same folder keeps a record of its own, and its
    // end takes only that one.
    auto second = Open(game);
    EXPECT_TRUE(m_prompts.m_yesNoQuestions.empty());
    Type(*second, 2, "10020");
    PauseAfterTyping(*second);
    EXPECT_EQ(Records().size(), 2u);
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
    second->close();
    second.reset();
    EXPECT_EQ(Records(), std::vector<fs::path>{held});
    EXPECT_EQ(ReadFile(held), heldBytes);

    first.reset();
    m_prompts.SetNextYesNoAnswer(true);
    auto third = Open(game);
    EXPECT_EQ(m_prompts.m_yesNoQuestions,
              std::vector<QString>{QStringLiteral(
                  "Jibeloom ended with unsaved taunts: Death Match Taunt 2 = 10077. Restore them?")});
    EXPECT_EQ(Edit(*third, 2)->text(), QStringLiteral("10010"));
}

TEST_F(UnsavedTauntsTest, ARecordOfAnotherFolderWaitsForThatFolder) {
    const std::string game = MakeGame(m_folder);
    const std::string other = MakeGame(m_other);
    const fs::path record = LeaveEdits(game);

    auto dlg = Open(other);
    EXPECT_TRUE(m_prompts.m_yesNoQuestions.empty());
    EXPECT_FALSE(dlg->Session().IsModified());
    EXPECT_TRUE(fs::exists(record));

    // Switching to its folder offers it.
    m_prompts.SetNextFolderAnswer(game);
    m_prompts.SetNextYesNoAnswer(true);
    dlg->OnFilePreferences();
    EXPECT_EQ(m_prompts.m_yesNoQuestions, std::vector<QString>{TheQuestion()});
    EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10077"));
    EXPECT_TRUE(dlg->isWindowModified());
}

TEST_F(UnsavedTauntsTest, ARecordThatCannotBeReadIsRemovedUnasked) {
    const std::string game = MakeGame(m_folder);
    const std::string folderLine = "Folder=" + game + "\n";
    const std::vector<std::string> damaged = {
        "",
        std::string("\0\xff\xfe[Unsaved]\n", 14),
        "[Unsaved]\nDM1=10077\n",                        // no folder
        "[Unsaved]\n" + folderLine + "DM9=10077\n",      // no such slot
        "[Unsaved]\n" + folderLine + "DM1=1\nDM1=2\n",   // a slot twice
        "[Unsaved]\n" + folderLine + "10077\n",          // no key
        std::string(5 * 1024 * 1024, '['),               // larger than any record
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 40));
        const fs::path record = LeaveEdits(game);
        std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes;

        auto dlg = Open(game);
        EXPECT_TRUE(m_prompts.m_yesNoQuestions.empty());
        EXPECT_FALSE(dlg->Session().IsModified());
        EXPECT_EQ(Edit(*dlg, 1)->text(), QStringLiteral("10005"));
        EXPECT_FALSE(fs::exists(record));
        dlg->EndWindow();
    }
}

TEST_F(UnsavedTauntsTest, TheRecordIsWrittenAPauseAfterTypingOrAtOnceBeforePlay) {
    const std::string game = MakeGame(m_folder);
    auto dlg = Open(game);
    QTimer* timer = RecordTimer(*dlg);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), kUnsavedRecordDelayMs);

    Type(*dlg, 1, "10077");
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(Records().empty()) << "a record for each key";

    dlg->VoiceList()->setCurrentIndex(dlg->VoiceList()->findData(10000, Qt::UserRole));
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("IDC_PLAY")), Qt::LeftButton);
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(Records().size(), 1u);
    CUnsavedTaunts expected;
    expected.folder = game;
    expected.edited.set(1);
    expected.values.Slot(1) = "10077";
    EXPECT_EQ(ParseUnsavedRecord(ReadFile(Records()[0])), expected);
    dlg->OnStop();
    dlg->EndWindow();
}

// Typing on without a pause does not put the record off: the first edit
// starts the wait and later keys leave it running, so a kill loses at most
// the last second of typing, not everything since the last pause.
TEST_F(UnsavedTauntsTest, TypingOnDoesNotPutTheRecordOff) {
    const std::string game = MakeGame(m_folder);
    auto dlg = Open(game);
    QTimer* timer = RecordTimer(*dlg);
    ASSERT_NE(timer, nullptr);
    if (timer->isActive()) {
        PauseAfterTyping(*dlg);  // the taunts shown at the start
    }
    int starts = 0;
    const QPropertyNotifier counter =
        timer->bindableActive().addNotifier([timer, &starts] { starts += timer->isActive(); });
    Type(*dlg, 1, "10077");
    Type(*dlg, 4, "10001");
    EXPECT_EQ(starts, 1);
    PauseAfterTyping(*dlg);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(ParseUnsavedRecord(ReadFile(Records()[0]))->edited, CTauntSlotMask(0b10010));
    // The next edit starts the next wait.
    Type(*dlg, 2, "10020");
    EXPECT_EQ(starts, 2);
    dlg->EndWindow();
}

#ifndef _WIN32
TEST_F(UnsavedTauntsTest, WithoutAStateFolderTheWindowWorksAsBefore) {
    const std::string game = MakeGame(m_folder);
    // No folder can be made below a file.
    const fs::path blocked = m_data.path() / "file";
    std::ofstream(blocked) << "x";
    const test::ScopedEnv dataEnv("XDG_DATA_HOME", blocked.c_str());
    auto dlg = Open(game);
    Type(*dlg, 1, "10077");
    PauseAfterTyping(*dlg);
    EXPECT_TRUE(dlg->isWindowModified());
    Save(*dlg);
    EXPECT_FALSE(dlg->isWindowModified());
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_NE(ReadFile(m_folder.path() / "autoexec.cfg").find("\"TauntDM1\" \"10077\""),
              std::string::npos);
}
#endif

}  // namespace
}  // namespace jibeloom
