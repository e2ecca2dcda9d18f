// The game folder in view: the status line's note of the folder the window
// edits, and File > Preferences, which lists the installations found, takes
// the one picked, goes to the chooser on Browse... and changes nothing on
// Cancel. The dialog is the real one, clicked as a user would.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FakeWinePrefix.h"
#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/FilledWindow.h"
#include "ui/GameFolderLabel.h"
#include "ui/PreferencesDlg.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

constexpr int kWindowTimeoutMs = 30000;

TEST(GameFolderText, IsShortenedAsAHomeFolderIsWritten) {
    const struct {
        const char* folder;
        const char* home;
        const char* shown;
    } cases[] = {
#ifdef _WIN32
        {"C:\\Users\\ann\\Games\\Vantelle\\", "C:/Users/ann", "C:\\Users\\ann\\Games\\Vantelle"},
        {"D:\\", "C:/Users/ann", "D:\\"},
#else
        {"/home/ann/Games/Vantelle/", "/home/ann", "~/Games/Vantelle"},
        {"/home/ann/", "/home/ann", "~"},
        {"/home/anna/Vantelle/", "/home/ann", "/home/anna/Vantelle"},
        {"/srv/Vantelle", "/home/ann/", "/srv/Vantelle"},
        {"/", "/", "/"},
        {"/home/ann/Van\ntelle/", "/home/ann", "~/Van\\ntelle"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortFolderText(c.folder, QString::fromUtf8(c.home)), QString::fromUtf8(c.shown))
            << c.folder;
    }
}

class PreferencesDlgTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // A sample game in `folder`, made; the folder with its trailing separator.
    static std::string MakeGame(const fs::path& folder) {
        fs::create_directories(folder);
        CSampleGame game;
        game.m_aVoiceIds = {10000, 10001};
        game.m_bSubtitleModule = false;
        game.m_bOtherDirectories = false;
        std::string error;
        EXPECT_TRUE(game.Write(folder.string(), error)) << error;
        return folder.string() + std::string(1, fs::path::preferred_separator);
    }

    // A Wine prefix at `relative` in the scratch home whose registry names
    // C:\Games\Vantelle, the game made there unless `withGame` is false.
    std::string AddInstall(const std::string& relative, bool withGame = true) {
        const test::FakeWinePrefix prefix(m_home.path() / relative);
        const std::string folder = prefix.MakeFolder("Games/Vantelle");
        prefix.WriteSystemReg(
            test::FakeWinePrefix::GameKey(test::kWow64Key, R"(C:\\Games\\Vantelle)"));
        return withGame ? MakeGame(folder) : folder + "/";
    }

    void Open(const std::string& folder) {
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{folder, {}},
                                            CVoiceLineTable::BuiltIn(), "fakesink sync=true");
        m_dlg->OnInitDialog();
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    void Preferences() {
        m_dlg->findChild<QAction*>(QStringLiteral("ID_FILE_PREFERENCES"))->trigger();
    }

    CGameFolderLabel* FolderLabel() const { return m_dlg->findChild<CGameFolderLabel*>(); }

    // What the dialog lists: each row's two columns, tab-separated.
    static std::vector<std::string> Rows(QDialog& dialog) {
        std::vector<std::string> rows;
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("installList"));
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back((item->text(0) + u'\t' + item->text(1)).toStdString());
        }
        return rows;
    }
    static void ClickRow(QDialog& dialog, int row) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("installList"));
        ASSERT_NE(list, nullptr);
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void Click(QDialog& dialog, const char* button) {
        auto* found = dialog.findChild<QPushButton*>(QLatin1StringView(button));
        ASSERT_NE(found, nullptr) << button;
        ASSERT_TRUE(found->isEnabled()) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    static QString CurrentFolderText(QDialog& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("currentFolder"))->text();
    }
    static std::string Unslashed(const std::string& folder) {
        return folder.substr(0, folder.size() - 1);
    }

    test::TempDir m_home;
    test::ScopedEnv m_homeEnv{"HOME", m_home.str().c_str()};
    test::ScopedEnv m_prefixEnv{"WINEPREFIX", nullptr};
    test::TempDir m_data;
    test::ScopedEnv m_dataEnv{"XDG_DATA_HOME", m_data.str().c_str()};
    test::ProfileHome m_profile;
    CTauntApp m_app{m_profile.AppName()};
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<CTauntDlg> m_dlg;
};

// Whole in the tooltip and for a screen reader, shortened on screen, and
// following the folder the window takes.
TEST_F(PreferencesDlgTest, TheStatusLineShowsTheFolderItEdits) {
    const std::string game = MakeGame(m_home.path() / "Games" / std::string(80, 'v') / "Vantelle");
    Open(game);
    CGameFolderLabel* label = FolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const QString whole = QStringLiteral("Game folder: ") +
                          QDir::toNativeSeparators(QString::fromStdString(Unslashed(game)));
    EXPECT_EQ(label->toolTip(), whole);
    EXPECT_EQ(label->accessibleName(), whole);
    // Too long for the window's width: the middle gives way, the ends stay.
    const QString shown = label->ShownText();
#ifdef _WIN32
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Game folder: ") + whole.mid(13, 3)))
        << shown.toStdString();
#else
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Game folder: ~/Games/"))) << shown.toStdString();
#endif
    EXPECT_TRUE(shown.endsWith(QDir::separator() + QStringLiteral("Vantelle")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    // The long folder did not widen the window to show it whole.
    EXPECT_LT(m_dlg->width(), label->fontMetrics().horizontalAdvance(whole));
    EXPECT_LT(m_dlg->minimumSizeHint().width(), label->fontMetrics().horizontalAdvance(whole));

    const std::string other = MakeGame(m_home.path() / "Other");
    m_prompts.SetNextFolderAnswer(Unslashed(other));
    Preferences();
#ifdef _WIN32
    EXPECT_EQ(label->toolTip(),
              QStringLiteral("Game folder: ") +
                  QDir::toNativeSeparators(QString::fromStdString(Unslashed(other))));
#else
    EXPECT_EQ(label->ShownText(), QStringLiteral("Game folder: ~/Other"));
#endif
}

#ifndef _WIN32
TEST_F(PreferencesDlgTest, ListsTheInstallationsAndTakesThePickedOneAskingAboutEdits) {
    const std::string wine = AddInstall(".wine");
    const std::string lutris = AddInstall("Games/vantelle");
    const std::string gone = AddInstall(".PlayOnLinux/wineprefix/old", false);
    Open(wine);
    m_dlg->findChild<QLineEdit*>(QStringLiteral("IDC_EDIT_DM1"))->setText(QStringLiteral("10001"));

    // The folders as the status line writes them, where they were found whole.
    const std::string home = m_home.str();
    const auto shortened = [&](const std::string& folder) {
        return "~" + Unslashed(folder).substr(fs::canonical(m_home.path()).string().size());
    };
    const std::vector<std::string> rows = {
        shortened(wine) + "\tWine prefix " + home + "/.wine (Wine)",
        shortened(lutris) + "\tWine prefix " + home + "/Games/vantelle (Lutris)",
        shortened(gone) + "\tWine prefix " + home + "/.PlayOnLinux/wineprefix/old (PlayOnLinux)",
    };
    // Cancel in the save question keeps the window where it was; the dialog has closed.
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Cancel);
    m_prompts.SetNextDialogSteps([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
        EXPECT_EQ(CurrentFolderText(dialog), QString::fromStdString(wine));
        EXPECT_EQ(Rows(dialog), rows);
        // The folder in use is the one selected.
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("installList"));
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        ClickRow(dialog, 1);
        Click(dialog, "useButton");
    });
    Preferences();
    EXPECT_EQ(m_prompts.m_questions.size(), 1u);
    EXPECT_EQ(m_dlg->Session().GameFolder(), wine);
    EXPECT_TRUE(m_dlg->isWindowModified());

    // A folder without the game asks first; No leaves the dialog open.
    m_prompts.SetNextYesNoAnswer(false);
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
    m_prompts.SetNextDialogSteps([&](QDialog& dialog) {
        ClickRow(dialog, 2);
        Click(dialog, "useButton");
        ASSERT_TRUE(dialog.isVisible());
        // Enter takes the selected one, as the default button.
        ClickRow(dialog, 1);
        QTest::keyClick(dialog.findChild<QTreeWidget*>(QStringLiteral("installList")),
                        Qt::Key_Return);
    });
    Preferences();
    EXPECT_EQ(m_prompts.m_yesNoQuestions.size(), 1u);
    EXPECT_TRUE(m_prompts.m_pickerStarts.empty());
    EXPECT_EQ(m_dlg->Session().GameFolder(), lutris);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), lutris);
    EXPECT_FALSE(m_dlg->isWindowModified());
    EXPECT_EQ(FolderLabel()->toolTip(), QString::fromStdString("Game folder: " + Unslashed(lutris)));
}
#endif

// A screen reader hears the folder in use when the dialog opens (no control
// holds it) and the list by its caption, as a sighted user reads them.
TEST_F(PreferencesDlgTest, AScreenReaderHearsTheFolderInUseAndTheListsName) {
    const std::string game = MakeGame(m_home.path() / "Game");
    Open(game);
    m_prompts.SetNextDialogSteps([&](QDialog& dialog) {
        const auto said = [](QObject* object, QAccessible::Text which) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
            return accessible != nullptr ? accessible->text(which) : QString();
        };
        EXPECT_EQ(said(&dialog, QAccessible::Description),
                  QStringLiteral("Game folder in use: ") + CurrentFolderText(dialog));
        EXPECT_EQ(said(dialog.findChild<QLabel*>(QStringLiteral("currentFolder")),
                       QAccessible::Name),
                  CurrentFolderText(dialog));
        EXPECT_EQ(said(dialog.findChild<QTreeWidget*>(QStringLiteral("installList")),
                       QAccessible::Name),
                  QStringLiteral("Installations found:"));
        Click(dialog, "cancelButton");
    });
    Preferences();
}

TEST_F(PreferencesDlgTest, BrowseGoesToTheChooserAndCancelChangesNothing) {
    const std::string game = MakeGame(m_home.path() / "Game");
    const std::string other = MakeGame(m_home.path() / "Other");
    Open(game);
    m_dlg->findChild<QLineEdit*>(QStringLiteral("IDC_EDIT_DM1"))->setText(QStringLiteral("10001"));
    const std::string stored = m_app.GetProfileString("Settings", "Location");

    // Cancel, also after a cancelled chooser, which leaves the dialog open.
    m_prompts.SetNextFolderAnswer(std::nullopt);
    m_prompts.SetNextDialogSteps([&](QDialog& dialog) {
#ifndef _WIN32
        // The scratch home has no Wine prefix: the list says so, and nothing can be used.
        EXPECT_EQ(Rows(dialog), std::vector<std::string>{"No installation of Vantelle was found.\t"});
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("useButton"))->isEnabled());
#endif
        Click(dialog, "browseButton");
        ASSERT_TRUE(dialog.isVisible());
        Click(dialog, "cancelButton");
    });
    Preferences();
    EXPECT_EQ(m_prompts.m_pickerStarts, std::vector<std::string>{game});
    EXPECT_EQ(m_dlg->Session().GameFolder(), game);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), stored);
    EXPECT_TRUE(m_dlg->isWindowModified());
    EXPECT_TRUE(m_prompts.m_questions.empty());

    // A folder chosen there is taken at once, asking about the edits first.
    m_prompts.SetNextFolderAnswer(Unslashed(other));
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
    m_prompts.SetNextDialogSteps([&](QDialog& dialog) { Click(dialog, "browseButton"); });
    Preferences();
    EXPECT_EQ(m_prompts.m_questions.size(), 1u);
    EXPECT_EQ(m_dlg->Session().GameFolder(), other);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), other);
}

}  // namespace
}  // namespace jibeloom
