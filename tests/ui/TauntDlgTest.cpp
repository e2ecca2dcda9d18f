// The main window driven as a user would: real clicks, keys and focus
// changes, over sample game folders written for each test.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/FakeWinePrefix.h"
#include "app/Preferences.h"
#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "config/TauntConfig.h"
#include "config/TauntSlots.h"
#include "rez/PrivateTempFolder.h"
#include "fixtures/RezWriter.h"
#include "support/ScopedEnv.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/AboutDlg.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "ui/VoiceFinder.h"
#include "ui/VoiceNotifyEvent.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompts;

// A sink that keeps real time without a sound card.
constexpr const char* kTestSink = "fakesink sync=true";
// Generous limits for waits on a condition: a loaded CI machine may be slow to
// start GStreamer or to activate a window, and a passing test never waits them out.
constexpr int kPlaybackTimeoutMs = 30000;
constexpr int kWindowTimeoutMs = 30000;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TauntDlgTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    void TearDown() override {
        if (m_dlg) {
            // Ends the window without the question about unsaved edits.
            m_dlg->done(QDialog::Rejected);
            m_dlg.reset();
        }
    }

    // A game folder (with its trailing separator) holding a small sample game,
    // without a subtitle module, so the list shows the built-in texts.
    std::string MakeGame(double voiceSeconds = 0.2) {
        m_game.m_aVoiceIds = {10000, 10001, 10002, 10020, 10500};
        m_game.m_bSubtitleModule = false;
        m_game.m_dVoiceSeconds = voiceSeconds;
        std::string error;
        EXPECT_TRUE(m_game.Write(m_folder.str(), error)) << error;
        return m_folder.str() + "/";
    }

    // Constructs the window, runs its set-up and shows it, active.
    void Open(const std::string& gameFolder,
              const CVoiceLineTable& table = CVoiceLineTable::BuiltIn(),
              const char* sink = kTestSink) {
        m_app.m_strGameFolder = gameFolder;
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, table, sink);
        m_dlg->OnInitDialog();
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
    }

    QLineEdit* Edit(std::size_t slot) const {
        return m_dlg->findChild<QLineEdit*>(
            QStringLiteral("IDC_EDIT_") +
            QString::fromLatin1(kTauntSlots[slot].name.data(), kTauntSlots[slot].name.size())
                .toUpper());
    }
    QPushButton* Button(const char* name) const {
        return m_dlg->findChild<QPushButton*>(QLatin1StringView(name));
    }
    QAction* Action(const char* name) const {
        return m_dlg->findChild<QAction*>(QLatin1StringView(name));
    }
    QPlainTextEdit* VoiceText() const {
        return m_dlg->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
    }
    QLabel* PlayStatus() const { return m_dlg->findChild<QLabel*>(QStringLiteral("playStatus")); }
    QLineEdit* Field() const { return m_dlg->m_cbVoiceList->lineEdit(); }
    QListView* SearchPopup() const { return m_dlg->Finder()->Popup(); }
    // The voice IDs that the dropped-down list offers, in its order.
    std::vector<int> Offered() const {
        std::vector<int> ids;
        if (m_dlg->Finder()->IsPopupShown()) {
            for (int row = 0; row < SearchPopup()->model()->rowCount(); ++row) {
                ids.push_back(SearchPopup()->model()->index(row, 0).data(Qt::UserRole).toInt());
            }
        }
        return ids;
    }

    // Why saving the window's taunts fails now, as the window says it.
    std::string SaveErrorNow() const {
        return TauntSaveErrorText(
            m_dlg->m_config.SaveTaunts(m_app.m_strGameFolder, m_dlg->m_taunts));
    }

    // Where the keyboard's keys go: for the list's field, the combo box.
    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Replaces a control's text as a user would: click, select all, type.
    void Type(QWidget* widget, const QString& text) {
        Click(widget);
        QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(Focus(), Qt::Key_Delete);
        } else {
            // Key by key, with the character as its text (also beyond ASCII).
            for (const QChar c : text) {
                QTest::sendKeyEvent(QTest::Click, Focus(), Qt::Key_unknown, QString(c), {});
            }
        }
    }

    void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    static std::string LineOf(int voiceId) {
        std::string text;
        CVoiceLineTable::BuiltIn().Lookup(voiceId, text);
        return text;
    }

    fs::path Cfg() const { return m_folder.path() / "autoexec.cfg"; }
    bool HasTempFiles() const {
        const std::string& folder = m_dlg->m_catalog.TempFolder();
        if (!m_dlg->m_catalog.TempFiles().empty()) {
            return true;
        }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().filename() != PrivateTempFolder::kLockName) {
                return true;
            }
        }
        return false;
    }

    test::ProfileHome m_home;
    test::TempDir m_folder;
    CSampleGame m_game;
    CTauntApp m_app{"jibeloom-uitest"};
    ScriptedPrompts m_prompts;
    std::unique_ptr<CTauntDlg> m_dlg;
};

TEST_F(TauntDlgTest, StartUpReadsTheTauntsAndSelectsTheVoiceOfTheFirstSlot) {
    Open(MakeGame());

    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        EXPECT_EQ(Edit(slot)->text().toStdString(), std::to_string(m_game.m_aTaunts[slot]))
            << kTauntSlots[slot].name;
    }
    EXPECT_EQ(m_dlg->m_cbVoiceList->count(), 3758);
    EXPECT_EQ(m_dlg->focusWidget(), Edit(0));
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), m_game.m_aTaunts[0]);
    EXPECT_EQ(VoiceText()->toPlainText().toStdString(), LineOf(m_game.m_aTaunts[0]));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(TauntDlgTest, FirstStartAsksForTheFolderAndReadsTheTauntsFromTheChoice) {
    const std::string chosen = MakeGame();
    m_prompts.SetNextFolderAnswer(m_folder.str());
    Open("");

    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0], QString::fromLatin1(kFirstRunMessage));
    EXPECT_EQ(m_prompts.m_pickerTitles, std::vector<std::string>{kPreferencesTitle});
    EXPECT_EQ(m_app.m_strGameFolder, chosen);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), chosen);
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    EXPECT_TRUE(m_dlg->m_catalog.HasVoice("10000.wav"));
}

TEST_F(TauntDlgTest, FirstStartCancelledRunsWithoutFolderOrArchive) {
    MakeGame();
    m_prompts.SetNextFolderAnswer(std::nullopt);
    Open("");

    EXPECT_TRUE(m_app.m_strGameFolder.empty());
    EXPECT_TRUE(m_app.GetProfileString("Settings", "Location").empty());
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        EXPECT_TRUE(Edit(slot)->text().isEmpty());
    }
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), -1);
    EXPECT_TRUE(VoiceText()->toPlainText().isEmpty());

    // With no archive, Play has nothing to find.
    m_dlg->m_cbVoiceList->setCurrentIndex(0);
    Click(Button("IDC_PLAY"));
    EXPECT_EQ(m_prompts.m_messages.back(), QString::fromLatin1(kNoWavMessage));
    EXPECT_FALSE(m_dlg->IsPlayerLoaded());
}

TEST_F(TauntDlgTest, FirstStartWithTheGameInAWineFrontEndsPrefixAsksForNoFolder) {
    // Nothing stored, no WINEPREFIX: the game is in a Bottles prefix of the home.
    const test::TempDir home;
    const test::FakeWinePrefix wine(home.path() / ".local/share/bottles/bottles/Vantelle");
    const std::string folder = wine.MakeFolder("Games/Vantelle") + "/";
    wine.WriteSystemReg(test::FakeWinePrefix::GameKey(test::kWow64Key, R"(C:\\Games\\Vantelle)"));
    std::string error;
    ASSERT_TRUE(m_game.Write(folder, error)) << error;
    {
        const test::ScopedEnv homeEnv("HOME", home.str().c_str());
        const test::ScopedEnv prefixEnv("WINEPREFIX", nullptr);
        m_app.SettleGameFolder();
    }
    // The window then starts with what the start-up settled, as InitInstance runs it.
    ASSERT_EQ(m_app.m_strGameFolder, folder);
    Open(m_app.m_strGameFolder);

    EXPECT_TRUE(m_prompts.m_pickerTitles.empty());
    EXPECT_TRUE(m_prompts.m_messages.empty());  // not the first-run message either
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), folder);
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    EXPECT_TRUE(m_dlg->m_catalog.HasVoice("10000.wav"));
}

TEST_F(TauntDlgTest, ArchiveReportOfTheStartUpLoadIsShownDuringTheSetUp) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& rez);
        std::string expected;  // with the archive's path where "%s" stands
    };
    const Case cases[] = {
        {"archive missing", [](const fs::path& rez) { fs::remove(rez); }, "Error opening: %s"},
        {"not an archive",
         [](const fs::path& rez) { std::ofstream(rez, std::ios::binary | std::ios::trunc) << "x"; },
         "File: 'Vantelle2.rez' does not appear to be a Valid Rez File!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.m_messages.clear();
        const std::string folder = MakeGame();
        const fs::path rez = m_folder.path() / "Vantelle2.rez";
        c.damage(rez);
        m_app.m_strGameFolder = folder;

        // The archive is read while the window is made; its report waits for its turn.
        m_dlg =
            std::make_unique<CTauntDlg>(m_app, m_prompts, CVoiceLineTable::BuiltIn(), kTestSink);
        EXPECT_TRUE(m_prompts.m_messages.empty());
        m_dlg->OnInitDialog();

        std::string expected = c.expected;
        if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, folder + "Vantelle2.rez");
        }
        EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromStdString(expected)});
        // The set-up goes on: the taunts are read all the same.
        EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, TauntFileThatCannotBeUsedIsToldAtStartUpAMissingOneIsNot) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& cfg);
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {"too large",
         [](const fs::path& cfg) { fs::resize_file(cfg, kMaxTauntFileBytes + 1); },
         {QStringLiteral("Could not read 'autoexec.cfg': it is 256.1 MiB, larger than the limit "
                         "of 256 MiB.")}},
        {"missing", [](const fs::path& cfg) { fs::remove(cfg); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.m_messages.clear();
        const std::string folder = MakeGame();
        c.damage(Cfg());
        Open(folder);
        EXPECT_EQ(m_prompts.m_messages, c.messages);
        EXPECT_TRUE(Edit(0)->text().isEmpty());
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, PreferencesReloadsTheArchiveFromTheChosenFolder) {
    Open(MakeGame());
    test::TempDir other;
    CSampleGame otherGame;
    otherGame.m_aVoiceIds = {10003};
    otherGame.m_dVoiceSeconds = 1.0;
    std::string error;
    ASSERT_TRUE(otherGame.Write(other.str(), error)) << error;
    ASSERT_FALSE(m_dlg->m_catalog.HasVoice("10003.wav"));

    m_prompts.SetNextFolderAnswer(other.str());
    Action("ID_FILE_PREFERENCES")->trigger();

    EXPECT_EQ(m_app.m_strGameFolder, other.str() + "/");
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), other.str() + "/");
    m_dlg->m_cbVoiceList->setCurrentIndex(3);  // 10003
    Click(Button("IDC_PLAY"));
    EXPECT_TRUE(m_dlg->IsPlayerLoaded());
    EXPECT_TRUE(m_prompts.m_messages.empty());

    // A folder without an archive: the user is told at once.
    test::TempDir empty;
    m_prompts.SetNextFolderAnswer(empty.str());
    Action("ID_FILE_PREFERENCES")->trigger();
    EXPECT_EQ(m_prompts.m_messages,
              std::vector<QString>{QStringLiteral("Error opening: ") +
                                   QString::fromStdString(empty.str() + "/Vantelle2.rez")});
    m_dlg.reset();
}

TEST_F(TauntDlgTest, FocusOnASlotSelectsTheFirstVoiceBeginningWithItsValue) {
    struct Case {
        const char* value;
        int expected;  // the voice selected afterwards
    };
    // Before each case slot DM2 (10010) was visited, so "unchanged" means 10010.
    const Case cases[] = {
        {"10005", 10005},  // a whole voice ID
        {"1000", 10000},   // fewer digits: the first entry they begin
        {"99999", 10010},  // no entry: the selection stays
        {"", 10010},       // empty slot: the selection stays
    };
    Open(MakeGame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Click(Edit(2));
        ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10010);
        m_dlg->m_taunts.m_strTauntDM1 = c.value;
        m_dlg->UpdateData(false);
        Click(Edit(1));
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.expected);
        EXPECT_EQ(VoiceText()->toPlainText().toStdString(), LineOf(c.expected));
        EXPECT_TRUE(m_dlg->m_cbVoiceList->currentText().startsWith(QString::number(c.expected)));
    }
}

TEST_F(TauntDlgTest, TauntButtonPutsTheSelectedVoiceIntoItsSlotOnly) {
    Open(MakeGame());
    Click(Edit(1));  // selects 10005
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10005);

    Click(Button("IDC_SET_HARM2"));

    EXPECT_EQ(m_dlg->m_taunts.m_strTauntHARM2, "10005");
    EXPECT_EQ(Edit(6)->text(), QStringLiteral("10005"));
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (slot != 6) {
            EXPECT_EQ(m_dlg->m_taunts.Slot(slot), std::to_string(m_game.m_aTaunts[slot]));
        }
    }
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
}

TEST_F(TauntDlgTest, TauntButtonWithNothingSelectedLeavesTheSlot) {
    Open(MakeGame());
    m_dlg->m_cbVoiceList->setCurrentIndex(-1);

    Click(Button("IDC_SET_DM3"));

    EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM3, std::to_string(m_game.m_aTaunts[3]));
    EXPECT_EQ(Edit(3)->text().toStdString(), std::to_string(m_game.m_aTaunts[3]));
}

TEST_F(TauntDlgTest, TypedDigitsAreTheSlotValueAndAreSaved) {
    Open(MakeGame());
    Click(Edit(1));
    QTest::keyClick(Edit(1), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Edit(1), QStringLiteral("12x3a45"));  // letters are refused
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("12345"));

    // Leaving the edit keeps what was typed; the next focus searches with it.
    Click(Edit(2));
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("12345"));
    EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM1, "12345");
    Click(Edit(1));
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 12345);

    Action("ID_FILE_SAVE")->trigger();
    EXPECT_NE(ReadFile(Cfg()).find("\"TauntDM1\" \"12345\"\r\n"), std::string::npos);
}

TEST_F(TauntDlgTest, SaveWritesTheSlotsAndConfirmsOnce) {
    Open(MakeGame());
    Click(Edit(1));
    Click(Button("IDC_SET_UNITY0"));
    const std::string before = ReadFile(Cfg());

    Action("ID_FILE_SAVE")->trigger();

    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0], QString::fromLatin1(kSavedMessage));
    std::string expected = before;
    const std::string oldLine = "\"TauntUnity0\" \"" + std::to_string(m_game.m_aTaunts[8]) + "\"";
    expected.replace(expected.find(oldLine), oldLine.size(), "\"TauntUnity0\" \"10005\"");
    EXPECT_EQ(ReadFile(Cfg()), expected);
}

TEST_F(TauntDlgTest, SaveThatFailsSaysWhyAndLeavesTheFile) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& cfg);
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& cfg) {
             fs::permissions(
                 cfg, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"missing file", [](const fs::path& cfg) { fs::remove(cfg); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.m_messages.clear();
        Open(MakeGame());
        Click(Edit(1));
        Click(Button("IDC_SET_DM0"));
        c.damage(Cfg());
        const bool existed = fs::exists(Cfg());
        const std::string before = existed ? ReadFile(Cfg()) : std::string();

        Action("ID_FILE_SAVE")->trigger();

        ASSERT_EQ(m_prompts.m_messages.size(), 1u);
        EXPECT_NE(m_prompts.m_messages[0], QString::fromLatin1(kSavedMessage));
        EXPECT_EQ(m_prompts.m_messages[0].toStdString(), SaveErrorNow());
        EXPECT_FALSE(m_prompts.m_messages[0].isEmpty());
        EXPECT_EQ(fs::exists(Cfg()), existed);
        if (existed) {
            EXPECT_EQ(ReadFile(Cfg()), before);
            fs::permissions(Cfg(), fs::perms::owner_all);
        }
        m_dlg.reset();
    }
}

// What a signal runs before the program ends: File > Exit's clean-up, the
// private folder too, and nothing saved even with a slot changed.
TEST_F(TauntDlgTest, EndAtOnceStopsPlaybackRemovesTheFolderAndSavesNothing) {
    Open(MakeGame(3.0));
    const std::string before = ReadFile(Cfg());
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->IsPlayerLoaded());
    const std::string folder = m_dlg->m_catalog.TempFolder();
    ASSERT_TRUE(fs::is_directory(folder));
    Click(Button("IDC_SET_HARM1"));

    m_dlg->EndAtOnce();

    EXPECT_FALSE(m_dlg->IsPlayerLoaded());
    EXPECT_TRUE(m_dlg->m_catalog.TempFiles().empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(Cfg()), before);
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(TauntDlgTest, EveryWayOutStopsPlaybackAndRemovesTheTemporaryFile) {
    struct Case {
        const char* what;
        int result;
        void (*close)(TauntDlgTest& t);
    };
    const Case cases[] = {
        {"Enter in the voice list's field", QDialog::Accepted,
         [](TauntDlgTest& t) {
             QLineEdit* field = t.m_dlg->m_cbVoiceList->lineEdit();
             t.Click(field);
             QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
         }},
        {"Enter in the voice text", QDialog::Accepted,
         [](TauntDlgTest& t) {
             t.Click(t.VoiceText()->viewport());
             QTest::keyClick(t.VoiceText(), Qt::Key_Return);
         }},
        {"Esc", QDialog::Rejected,
         [](TauntDlgTest& t) { QTest::keyClick(t.Edit(4), Qt::Key_Escape); }},
        {"close box", QDialog::Rejected, [](TauntDlgTest& t) { t.m_dlg->close(); }},
        {"File > Exit", QDialog::Accepted,
         [](TauntDlgTest& t) { t.Action("ID_FILE_EXIT")->trigger(); }},
        {"Ctrl+Q", QDialog::Accepted,
         [](TauntDlgTest& t) { QTest::keyClick(t.Edit(4), Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(MakeGame(3.0));
        Click(Edit(4));
        Click(Button("IDC_PLAY"));
        ASSERT_TRUE(m_dlg->IsPlayerLoaded());
        ASSERT_TRUE(HasTempFiles());

        c.close(*this);

        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_EQ(m_dlg->result(), c.result);
        EXPECT_FALSE(m_dlg->IsPlayerLoaded());
        EXPECT_FALSE(HasTempFiles());
        // Nothing was changed, so nothing was asked.
        EXPECT_TRUE(m_prompts.m_questions.empty());
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, EnterOnAFocusedButtonPressesItInsteadOfClosing) {
    Open(MakeGame());
    Click(Edit(1));  // selects 10005
    QPushButton* button = Button("IDC_SET_UNITY3");
    button->setFocus(Qt::TabFocusReason);

    QTest::keyClick(button, Qt::Key_Return);

    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->m_taunts.m_strTauntUnity3, "10005");
}

TEST_F(TauntDlgTest, TabVisitsTheControlsInTemplateOrder) {
    Open(MakeGame());
    QStringList expected;
    for (const char* name :
         {"IDC_EDIT_DM1", "IDC_EDIT_DM2", "IDC_EDIT_DM3", "IDC_EDIT_HARM0", "IDC_EDIT_HARM1",
          "IDC_EDIT_HARM2", "IDC_EDIT_HARM3", "IDC_EDIT_UNITY0", "IDC_EDIT_UNITY1",
          "IDC_EDIT_UNITY2", "IDC_EDIT_UNITY3", "IDC_VOICE_TEXT", "IDC_VOICE_LIST", "IDC_PLAY",
          "IDC_STOP", "IDC_SET_DM0"}) {
        expected << QLatin1StringView(name);
    }
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The voice list's field stands for the list.
        if (focus && focus->parentWidget() == m_dlg->m_cbVoiceList) {
            focus = m_dlg->m_cbVoiceList;
        }
        visited << (focus ? focus->objectName() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(VoiceText()->toPlainText().count(QLatin1Char('\t')), 0);
}

TEST_F(TauntDlgTest, PlayedVoiceEndsByItselfAndItsFileGoes) {
    // Long enough that the checks right after Play come before its end on a slow machine.
    Open(MakeGame(1.0));
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);

    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->IsPlayerLoaded());
    EXPECT_EQ(PlayStatus()->text(), QStringLiteral("Playing 10000"));
    ASSERT_EQ(m_dlg->m_catalog.TempFiles().size(), 1u);
    const std::string tempFile = m_dlg->m_catalog.TempFiles()[0];
    EXPECT_TRUE(fs::exists(tempFile));
    EXPECT_EQ(fs::path(tempFile).filename(), "10000.wav");

    QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->IsPlayerLoaded(), kPlaybackTimeoutMs);
    EXPECT_TRUE(PlayStatus()->text().isEmpty());
    EXPECT_EQ(m_dlg->Player().GetInstance(), 0u);
    EXPECT_TRUE(m_dlg->m_catalog.TempFiles().empty());
    EXPECT_FALSE(fs::exists(tempFile));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// The system's own sink where no server and no device answers: Play says so
// once, and shows no voice playing on a silent sink.
TEST_F(TauntDlgTest, PlayWithoutASoundOutputSaysSoAndPlaysNothing) {
    const test::NoSoundOutput none;
    const test::ScopedSoundEnv env(none.Environment());
    Open(MakeGame(), CVoiceLineTable::BuiltIn(), "");
    Click(Button("IDC_PLAY"));
    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_TRUE(m_prompts.m_messages[0].startsWith(
        QStringLiteral("No sound output was found, so the voice cannot be heard: ")))
        << m_prompts.m_messages[0].toStdString();
    EXPECT_FALSE(m_dlg->IsPlayerLoaded());
    EXPECT_TRUE(PlayStatus()->text().isEmpty());
    EXPECT_TRUE(m_dlg->m_catalog.TempFiles().empty());
}

TEST_F(TauntDlgTest, StopDuringPlaybackEndsItAndRemovesTheFile) {
    Open(MakeGame(5.0));
    Click(Button("IDC_PLAY"));
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg->Player().IsPlaying(), kPlaybackTimeoutMs);
    const std::string tempFile = m_dlg->m_catalog.TempFiles().at(0);

    Click(Button("IDC_STOP"));

    EXPECT_FALSE(m_dlg->IsPlayerLoaded());
    EXPECT_FALSE(fs::exists(tempFile));
    EXPECT_TRUE(m_dlg->m_catalog.TempFiles().empty());

    // Stop again with nothing playing changes nothing.
    Click(Button("IDC_STOP"));
    EXPECT_TRUE(m_prompts.m_messages.empty());

    // The same voice again writes its file again, under the same name.
    Click(Button("IDC_PLAY"));
    EXPECT_TRUE(m_dlg->IsPlayerLoaded());
    EXPECT_EQ(m_dlg->m_catalog.TempFiles(), std::vector<std::string>{tempFile});
    EXPECT_TRUE(fs::exists(tempFile));
}

TEST_F(TauntDlgTest, PlayWhilePlayingReplacesTheVoiceAndIgnoresTheOldPipeline) {
    Open(MakeGame(5.0));
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->IsPlayerLoaded());
    const std::uintptr_t first = m_dlg->Player().GetInstance();

    Click(Edit(1));  // selects 10005
    Click(Button("IDC_PLAY"));

    ASSERT_TRUE(m_dlg->IsPlayerLoaded());
    EXPECT_NE(m_dlg->Player().GetInstance(), first);
    ASSERT_EQ(m_dlg->m_catalog.TempFiles().size(), 1u);
    EXPECT_EQ(fs::path(m_dlg->m_catalog.TempFiles()[0]).filename(), "10005.wav");
    EXPECT_FALSE(
        fs::exists(fs::path(m_dlg->m_catalog.TempFiles()[0]).parent_path() / "10000.wav"));

    // A late notice of the released pipeline touches nothing.
    QCoreApplication::postEvent(m_dlg.get(), new CVoiceNotifyEvent(first));
    QCoreApplication::sendPostedEvents(m_dlg.get(), CVoiceNotifyEvent::kType);
    EXPECT_TRUE(m_dlg->IsPlayerLoaded());
    EXPECT_EQ(m_dlg->m_catalog.TempFiles().size(), 1u);
}

TEST_F(TauntDlgTest, VoiceThatCannotBePlayedSaysSoAndItsFileGoesAtOnce) {
    const std::string folder = MakeGame();
    RezWriter w;
    w.AddResource(w.AddDirectory(w.Root(), "Voice"), "10000", "WAV",
                  {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(w.WriteFile((m_folder.path() / "Vantelle2.rez").string()));
    Open(folder);
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);

    Click(Button("IDC_PLAY"));

    EXPECT_EQ(m_prompts.m_messages,
              std::vector<QString>{QStringLiteral("The voice '10000.wav' is not a WAV file.")});
    EXPECT_FALSE(m_dlg->IsPlayerLoaded());
    EXPECT_FALSE(HasTempFiles());
}

TEST_F(TauntDlgTest, PlayWithoutAnArchivedVoiceSaysSoAndLeavesThePlayer) {
    struct Case {
        const char* what;
        bool removeArchive;
        int selection;  // list index; -1 is nothing selected
        const char* message;
    };
    const Case cases[] = {
        {"nothing selected", false, -1, kNoVoiceSelectedMessage},
        {"voice not in the archive", false, 3, kNoWavMessage},  // 10003
        {"no archive", true, 0, kNoWavMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeGame();
        if (c.removeArchive) {
            fs::remove(m_folder.path() / "Vantelle2.rez");
        }
        m_prompts.m_messages.clear();
        Open(folder);
        m_prompts.m_messages.clear();  // the catalogue's own report of a missing archive
        m_dlg->m_cbVoiceList->setCurrentIndex(c.selection);

        Click(Button("IDC_PLAY"));

        EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_FALSE(m_dlg->IsPlayerLoaded());
        EXPECT_TRUE(m_dlg->m_catalog.TempFiles().empty());
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, AboutBoxOpensFromTheMenuAndChangesNothing) {
    Open(MakeGame());
    Click(Edit(1));
    QStringList texts;
    QTimer::singleShot(0, m_dlg.get(), [this, &texts] {
        // Found as the window's child, so that a failed check still closes it.
        auto* box = m_dlg->findChild<QDialog*>(QStringLiteral("aboutBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About Jibeloom"));
        for (QLabel* label : box->findChildren<QLabel*>()) {
            texts << label->text();
        }
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible()) {
            ADD_FAILURE() << "Esc left the About box open";
            box->reject();
        }
    });

    Action("ID_APP_ABOUT")->trigger();

    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QLatin1StringView(kAboutVersionText)));
    EXPECT_TRUE(all.contains(QLatin1StringView(kMakerName)));
    EXPECT_TRUE(all.contains(QLatin1StringView(kContactAddress)));
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
    EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM1, std::to_string(m_game.m_aTaunts[1]));
}

TEST_F(TauntDlgTest, LayoutKeepsTheTemplateWhateverTheEntries) {
    // Voice lines as long as the game's longest (817 characters).
    std::string text;
    for (int id = 10000; id < 10100; ++id) {
        text +=
            std::to_string(id) + "\t" + std::string(817, static_cast<char>('a' + id % 26)) + "\n";
    }
    const CVoiceLineTable table = CVoiceLineTable::FromText(text);
    Open(MakeGame(), table);

    // The list keeps its place in the template: as wide as the text box, above it.
    const QRect list = m_dlg->m_cbVoiceList->geometry();
    const QRect voiceText = VoiceText()->geometry();
    EXPECT_EQ(list.left(), voiceText.left());
    EXPECT_EQ(list.width(), voiceText.width());
    EXPECT_LE(list.bottom(), voiceText.top());
    EXPECT_EQ(m_dlg->minimumSize(), m_dlg->maximumSize());
    // The selected line is shown whole.
    EXPECT_EQ(VoiceText()->toPlainText().size(), 817);

    // Its popup may be wider than the box, but stays on the screen.
    m_dlg->m_cbVoiceList->showPopup();
    QWidget* popup = m_dlg->m_cbVoiceList->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->width(), m_dlg->screen()->availableGeometry().width());
    m_dlg->m_cbVoiceList->hidePopup();

    // Each button stands left of its slot's edit, in the same row.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QRect edit = Edit(slot)->geometry();
        QString buttonName = Edit(slot)->objectName();
        buttonName.replace(QStringLiteral("IDC_EDIT_"), QStringLiteral("IDC_SET_"));
        const QRect button = m_dlg->findChild<QPushButton*>(buttonName)->geometry();
        EXPECT_EQ(button.top(), edit.top());
        EXPECT_LT(button.right(), edit.left());
    }
}

// Lines to search among; the sample archive holds 10000, 10001, 10002 and 10020.
const CVoiceLineTable& SearchTable() {
    static const CVoiceLineTable table = CVoiceLineTable::FromText(
        "10000\tRun, you fools!\n"
        "10001\tI'm running out of patience.\n"
        "10002\tGr\xC3\xBC\xC3\x9F" "e aus der Stra\xC3\x9F" "e.\n"
        "10005\tThe brunette runs.\n"
        "10010\tFools rush in; run!\n"
        "10020\tNothing to see here.\n");
    return table;
}

TEST_F(TauntDlgTest, TypingInTheListsFieldFindsVoicesByDigitsOrWords) {
    struct Case {
        const char* typed;
        int selected;               // -1: nothing
        std::vector<int> offered;   // the dropped-down list; empty when it is not shown
    };
    const Case cases[] = {
        {"1002", 10020, {}},                        // digits: the first ID they begin
        {"99", -1, {}},                             // digits of no voice
        {"fools", 10000, {10000, 10010}},           // whole words, in ID order
        {"run", 10000, {10000, 10010, 10001, 10005}},  // whole words before parts of words
        {"RUSH fools", 10010, {10010}},
        {"STRASSE gr\xC3\xBC\xC3\x9F" "e", 10002, {10002}},  // ß matches ss
        {"grusse", 10002, {10002}},                 // ü matches u
        {"xyz", -1, {}},                            // no match: nothing selected
    };
    Open(MakeGame(), SearchTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(Field(), QString::fromUtf8(c.typed));
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.selected);
        EXPECT_EQ(Offered(), c.offered);
        // What was typed stays in the field; the text box shows the selection.
        EXPECT_EQ(Field()->text(), QString::fromUtf8(c.typed));
        std::string line;
        SearchTable().Lookup(c.selected, line);
        EXPECT_EQ(VoiceText()->toPlainText().toStdString(), line);
        QTest::keyClick(Focus(), Qt::Key_Escape);
    }
    EXPECT_TRUE(m_dlg->isVisible());  // Esc ended the searches, not the window
}

TEST_F(TauntDlgTest, SearchIsPickedWithTheKeysOrAClickAndEscGoesBack) {
    struct Case {
        const char* what;
        void (*finish)(TauntDlgTest& t);
        int selected;
    };
    const Case cases[] = {
        {"Enter", [](TauntDlgTest& t) { QTest::keyClick(t.Focus(), Qt::Key_Return); }, 10000},
        {"Down, Enter",
         [](TauntDlgTest& t) {
             QTest::keyClick(t.Focus(), Qt::Key_Down);
             QTest::keyClick(t.Focus(), Qt::Key_Return);
         },
         10010},
        {"Down, Down (the last row stays), Up, keypad Enter",
         [](TauntDlgTest& t) {
             QTest::keyClick(t.Focus(), Qt::Key_Down);
             QTest::keyClick(t.Focus(), Qt::Key_Down);
             QTest::keyClick(t.Focus(), Qt::Key_Up);
             QTest::keyClick(t.Focus(), Qt::Key_Enter, Qt::KeypadModifier);
         },
         10000},
        {"a click",
         [](TauntDlgTest& t) {
             QListView* popup = t.SearchPopup();
             QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                               popup->visualRect(popup->model()->index(1, 0)).center());
         },
         10010},
        {"Esc", [](TauntDlgTest& t) { QTest::keyClick(t.Focus(), Qt::Key_Escape); }, 10005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(MakeGame(), SearchTable());
        Click(Edit(1));  // slot DM1 holds 10005
        ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
        Type(Field(), QStringLiteral("fools"));
        ASSERT_EQ(Offered(), (std::vector<int>{10000, 10010}));

        c.finish(*this);

        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.selected);
        EXPECT_FALSE(m_dlg->Finder()->IsSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!m_dlg->Finder()->IsPopupShown(), kWindowTimeoutMs);
        // The field shows the whole entry of the selection again.
        EXPECT_EQ(Field()->text(), m_dlg->m_cbVoiceList->itemText(m_dlg->m_cbVoiceList->currentIndex()));
        EXPECT_TRUE(m_dlg->isVisible());
        m_dlg->done(QDialog::Rejected);
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, WithoutTypingUpAndDownMoveTheSelectionOneEntry) {
    Open(MakeGame(), SearchTable());
    Click(Field());
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);
    QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10001);
    QTest::keyClick(Focus(), Qt::Key_Down);
    QTest::keyClick(Focus(), Qt::Key_Up);
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10001);
    EXPECT_FALSE(m_dlg->Finder()->IsPopupShown());
}

TEST_F(TauntDlgTest, DoubleClickInTheDroppedDownListOrCtrlEnterPlaysTheVoice) {
    struct Case {
        const char* what;
        void (*play)(TauntDlgTest& t);
        int voice;
    };
    const Case cases[] = {
        {"double-click",
         [](TauntDlgTest& t) {
             QListView* popup = t.SearchPopup();
             const QPoint at = popup->visualRect(popup->model()->index(2, 0)).center();
             // As the system delivers one: a click, then the second press and its release.
             QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(popup->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseRelease(popup->viewport(), Qt::LeftButton, {}, at);
         },
         10001},
        {"Ctrl+Enter while searching",
         [](TauntDlgTest& t) { QTest::keyClick(t.Focus(), Qt::Key_Return, Qt::ControlModifier); },
         10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(MakeGame(3.0), SearchTable());
        Type(Field(), QStringLiteral("run"));
        ASSERT_EQ(Offered(), (std::vector<int>{10000, 10010, 10001, 10005}));

        c.play(*this);

        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.voice);
        EXPECT_TRUE(m_dlg->IsPlayerLoaded());
        EXPECT_EQ(PlayStatus()->text(), QStringLiteral("Playing %1").arg(c.voice));
        EXPECT_TRUE(m_prompts.m_messages.empty());
        EXPECT_TRUE(m_dlg->isVisible());
        m_dlg->done(QDialog::Rejected);
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, TauntButtonsAndPlayUseWhatTheFieldShows) {
    struct Case {
        const char* typed;
        const char* slot;  // slot HARM0 afterwards; it held 11000
    };
    const Case cases[] = {
        {"10020", "10020"},
        {"patience", "10001"},
        {"99999", "11000"},  // matches nothing: the slot stays as it was
        {"xyz", "11000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(MakeGame(), SearchTable());
        Type(Field(), QString::fromLatin1(c.typed));

        Click(Button("IDC_SET_HARM0"));

        EXPECT_EQ(m_dlg->m_taunts.m_strTauntHARM0, c.slot);
        EXPECT_EQ(Edit(4)->text().toStdString(), c.slot);
        if (std::string(c.slot) == "11000") {
            EXPECT_TRUE(VoiceText()->toPlainText().isEmpty());
            Click(Button("IDC_PLAY"));
            EXPECT_EQ(m_prompts.m_messages,
                      std::vector<QString>{QString::fromLatin1(kNoVoiceSelectedMessage)});
            EXPECT_FALSE(m_dlg->IsPlayerLoaded());
        } else {
            // The field now shows the entry that the slot received.
            EXPECT_TRUE(Field()->text().startsWith(QLatin1StringView(c.slot)));
        }
        m_prompts.m_messages.clear();
        m_dlg->done(QDialog::Rejected);
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, EveryWayOutAsksAboutUnsavedTauntsAndKeepsThemUnlessTold) {
    struct Way {
        const char* what;
        void (*close)(TauntDlgTest& t);
    };
    const Way ways[] = {
        {"Enter in the voice text",
         [](TauntDlgTest& t) {
             t.Click(t.VoiceText()->viewport());
             QTest::keyClick(t.VoiceText(), Qt::Key_Return);
         }},
        {"Enter in the voice list's field",
         [](TauntDlgTest& t) {
             t.Click(t.Field());
             QTest::keyClick(t.Focus(), Qt::Key_Return);
         }},
        {"Esc", [](TauntDlgTest& t) { QTest::keyClick(t.Edit(1), Qt::Key_Escape); }},
        {"close box", [](TauntDlgTest& t) { t.m_dlg->close(); }},
        {"File > Exit", [](TauntDlgTest& t) { t.Action("ID_FILE_EXIT")->trigger(); }},
        {"Ctrl+Q",
         [](TauntDlgTest& t) { QTest::keyClick(t.Edit(1), Qt::Key_Q, Qt::ControlModifier); }},
    };
    const SaveChangesAnswer answers[] = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard,
                                         SaveChangesAnswer::Save};
    for (const Way& way : ways) {
        for (const SaveChangesAnswer answer : answers) {
            SCOPED_TRACE(std::string(way.what) + ", answer " + std::to_string(static_cast<int>(answer)));
            m_prompts.m_questions.clear();
            m_prompts.m_messages.clear();
            Open(MakeGame());
            const std::string before = ReadFile(Cfg());
            Type(Edit(1), QStringLiteral("10020"));
            m_prompts.SetNextSaveAnswer(answer);

            way.close(*this);

            EXPECT_EQ(m_prompts.m_questions,
                      std::vector<QString>{QString::fromLatin1(kSaveChangesQuestion)});
            const bool stays = answer == SaveChangesAnswer::Cancel;
            EXPECT_EQ(m_dlg->isVisible(), stays);
            EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM1, "10020");
            const bool saved = ReadFile(Cfg()).find("\"TauntDM1\" \"10020\"") != std::string::npos;
            EXPECT_EQ(saved, answer == SaveChangesAnswer::Save);
            if (!saved) {
                EXPECT_EQ(ReadFile(Cfg()), before);
            }
            // Leaving needs no confirmation of the save.
            EXPECT_TRUE(m_prompts.m_messages.empty());
            if (m_dlg->isVisible()) {
                m_dlg->done(QDialog::Rejected);
            }
            m_dlg.reset();
        }
        // A value typed and typed back is no change: the window ends unasked.
        SCOPED_TRACE(std::string(way.what) + ", typed back");
        m_prompts.m_questions.clear();
        Open(MakeGame());
        const std::string before = ReadFile(Cfg());
        const QString value = Edit(1)->text();
        Type(Edit(1), QStringLiteral("10020"));
        Type(Edit(1), value);
        way.close(*this);
        EXPECT_TRUE(m_prompts.m_questions.empty());
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_EQ(ReadFile(Cfg()), before);
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, SaveThatFailsOnTheWayOutKeepsTheWindowAndSaysWhy) {
    Open(MakeGame());
    Type(Edit(1), QStringLiteral("10020"));
    fs::permissions(Cfg(), fs::perms::owner_read);
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Save);

    Action("ID_FILE_EXIT")->trigger();

    EXPECT_TRUE(m_dlg->isVisible());
    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0].toStdString(), SaveErrorNow());
    EXPECT_TRUE(m_dlg->IsModified());
    fs::permissions(Cfg(), fs::perms::owner_all);
}

TEST_F(TauntDlgTest, EnterInASlotMovesOnAsTabDoes) {
    Open(MakeGame());
    Type(Edit(1), QStringLiteral("10020"));
    QTest::keyClick(Edit(1), Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Edit(2));
    EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM1, "10020");
    QTest::keyClick(Edit(11), Qt::Key_Return);  // the last slot moves on too
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_TRUE(m_prompts.m_questions.empty());
}

TEST_F(TauntDlgTest, AnotherGameFolderShowsItsOwnTauntsAndAsksAboutUnsavedOnes) {
    struct Case {
        const char* what;
        bool edited;
        SaveChangesAnswer answer;
    };
    const Case cases[] = {
        {"nothing edited", false, SaveChangesAnswer::Cancel},
        {"Cancel", true, SaveChangesAnswer::Cancel},
        {"Discard", true, SaveChangesAnswer::Discard},
        {"Save", true, SaveChangesAnswer::Save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.m_questions.clear();
        m_prompts.m_messages.clear();
        const std::string folder = MakeGame();
        const std::string before = ReadFile(Cfg());
        // The other folder knows only one taunt.
        test::TempDir other;
        CSampleGame otherGame;
        otherGame.m_aVoiceIds = {10003};
        std::string error;
        ASSERT_TRUE(otherGame.Write(other.str(), error)) << error;
        const std::string otherCfg = "\"TauntDM0\" \"10500\"\r\nbind x \"say hi\"\r\n";
        std::ofstream(other.path() / "autoexec.cfg", std::ios::binary) << otherCfg;

        m_app.WriteProfileString("Settings", "Location", folder);
        Open(folder);
        if (c.edited) {
            Type(Edit(1), QStringLiteral("10020"));
            m_prompts.SetNextSaveAnswer(c.answer);
        }
        m_prompts.SetNextFolderAnswer(other.str());
        Action("ID_FILE_PREFERENCES")->trigger();

        EXPECT_EQ(m_prompts.m_questions.size(), c.edited ? 1u : 0u);
        const bool moved = !(c.edited && c.answer == SaveChangesAnswer::Cancel);
        EXPECT_EQ(m_app.m_strGameFolder, moved ? other.str() + "/" : folder);
        EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), moved ? other.str() + "/" : folder);
        if (moved) {
            // Only what the new folder's file holds; no value of the old folder stays.
            EXPECT_EQ(Edit(0)->text(), QStringLiteral("10500"));
            for (std::size_t slot = 1; slot < kTauntSlotCount; ++slot) {
                EXPECT_TRUE(m_dlg->m_taunts.Slot(slot).empty()) << kTauntSlots[slot].name;
                EXPECT_TRUE(Edit(slot)->text().isEmpty()) << kTauntSlots[slot].name;
            }
            EXPECT_FALSE(m_dlg->IsModified());
            EXPECT_TRUE(m_dlg->m_catalog.HasVoice("10003.wav"));
            // A save now writes nothing of the old folder's into the new one.
            Action("ID_FILE_SAVE")->trigger();
            EXPECT_EQ(ReadFile(other.path() / "autoexec.cfg"), otherCfg);
        } else {
            EXPECT_EQ(m_dlg->m_taunts.m_strTauntDM1, "10020");
            EXPECT_EQ(Edit(1)->text(), QStringLiteral("10020"));
            EXPECT_FALSE(m_dlg->m_catalog.HasVoice("10003.wav"));
        }
        const bool savedOld = ReadFile(Cfg()).find("\"TauntDM1\" \"10020\"") != std::string::npos;
        EXPECT_EQ(savedOld, c.edited && c.answer == SaveChangesAnswer::Save);
        if (!savedOld) {
            EXPECT_EQ(ReadFile(Cfg()), before);
        }
        m_dlg->done(QDialog::Rejected);
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, SaveSaysWhichSlotsItLeftAsTheyWereByTheirCaptions) {
    Open(MakeGame());
    const std::string before = ReadFile(Cfg());
    Type(Edit(3), QString());
    ASSERT_TRUE(m_dlg->m_taunts.m_strTauntDM3.empty());

    Action("ID_FILE_SAVE")->trigger();

    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0],
              QString::fromLatin1(kSavedMessage) +
                  QStringLiteral("\nDeath Match Taunt 4 is empty: its line in autoexec.cfg was "
                                 "left as it was."));
    EXPECT_FALSE(m_prompts.m_messages[0].contains(QStringLiteral("DM3")));
    EXPECT_EQ(ReadFile(Cfg()), before);
    // Told and saved: leaving asks nothing.
    Action("ID_FILE_EXIT")->trigger();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_TRUE(m_prompts.m_questions.empty());
}

TEST_F(TauntDlgTest, DesktopKeysSaveOpenAboutAndTheMenuNamesItsDialogs) {
    Open(MakeGame());
    EXPECT_EQ(Action("ID_FILE_PREFERENCES")->text(), QStringLiteral("&Preferences..."));
    Type(Edit(1), QStringLiteral("10020"));
    QTest::keyClick(Edit(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromLatin1(kSavedMessage)});
    EXPECT_NE(ReadFile(Cfg()).find("\"TauntDM1\" \"10020\""), std::string::npos);
    EXPECT_FALSE(m_dlg->IsModified());

    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Help}) {
        // A shortcut reaches only the active window; the window manager's part
        // of handing it back after the box before is done here.
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        bool opened = false;
        QTimer::singleShot(0, m_dlg.get(), [this, &opened] {
            auto* box = m_dlg->findChild<QDialog*>(QStringLiteral("aboutBox"));
            opened = box != nullptr && box->isVisible();
            if (box != nullptr) {
                box->reject();
            }
        });
        QTest::keyClick(Edit(1), key);
        EXPECT_TRUE(opened) << key;
    }
}

}  // namespace
}  // namespace jibeloom
