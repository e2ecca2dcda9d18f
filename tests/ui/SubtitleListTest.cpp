// The voice list with the game's subtitles: filled from the game's module at
// start-up, refreshed when the game folder changes, long entries cut in the
// field and the popup and wrapped in the text box, and the About box's word on
// where the texts come from.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "front/SubtitleText.h"
#include "pe/PeStringTable.h"
#include "fixtures/PeWriter.h"
#include "front/Translations.h"
#include "support/PathText.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/ElidingLineEdit.h"
#include "ui/FilledWindow.h"
#include "ui/ModalWindows.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "ui/VoiceListModel.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

// The first start's message as the window shows it, on two lines.
QString FirstRunText() {
    return QStringLiteral(
        "You're running Jibeloom for the First Time.\nPlease locate your Vantelle Folder: the "
        "folder that holds autoexec.cfg and Vantelle2.rez.");
}

namespace fs = std::filesystem;

// Upper limit for the wait in Open. The wait returns as soon as the window is active, so a passing
// test doesn't spend this time, while a window that stays inactive fails after 30 seconds instead
// of hanging the run.
constexpr int kWindowTimeoutMs = 30000;

// The built-in line as the window shows it: the built-in table has no subtitles.
std::string BuiltInLine(int voiceId) {
    return SubtitleText(CVoiceLineTable::BuiltIn().Lookup(voiceId).value()).toStdString();
}

// The sample module's own text, read straight from the module.
std::string SampleLine(int voiceId) {
    // The bytes stay in a local for the whole lookup, and the text found is copied out before they
    // go. An ID the module has no string for comes back empty, which the first test relies on for
    // 10003.
    const std::vector<unsigned char> module = CSampleGame::SubtitleModule();
    return std::string(PeStringTable::FromBytes(module).Find(static_cast<std::uint32_t>(voiceId)));
}

class SubtitleListTest : public ::testing::Test {
public:
    // Qt allows no widget to be made before the application object exists.
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // Runs after the test body has returned, so folders local to the body are already destroyed
    // here. The check covers a test that failed before Open made a window.
    void TearDown() override {
        if (m_dlg) {
            m_dlg->close();
            m_dlg.reset();
        }
    }

    // A sample game in `folder`; with `packed`, its subtitle module in the archive.
    static std::string MakeGame(const test::TempDir& folder, bool packed) {
        CSampleGame game;
        game.m_aVoiceIds = {10000, 10005};
        game.m_dVoiceSeconds = 0.1;
        game.m_bSubtitleModule = packed;
        std::string error;
        // EXPECT and not ASSERT: the fatal form works only in functions returning void.
        EXPECT_TRUE(game.Write(folder.str(), error)) << error;
        return folder.str() + "/";
    }

    void Open(const std::string& gameFolder,
              const CVoiceLineTable& table = CVoiceLineTable::BuiltIn()) {
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{gameFolder, {}},
                                            table, "fakesink");
        m_dlg->OnInitDialog();
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    QComboBox* List() const { return m_dlg->VoiceList(); }
    QPlainTextEdit* TextBox() const {
        return m_dlg->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
    }
    std::string VoiceText() const { return TextBox()->toPlainText().toStdString(); }
    std::string ItemText(int index) const { return List()->itemText(index).toStdString(); }
    // Null when the list's line edit is of another class, so a test checks it before use.
    CElidingLineEdit* Field() const { return qobject_cast<CElidingLineEdit*>(List()->lineEdit()); }

    QStringList AboutTexts() {
        QStringList texts;
        bool found = false;
        // Queued before the trigger, because the box runs its own event loop and trigger() returns
        // only when it has closed. The lambda runs inside that loop, while the captured locals are
        // still alive.
        QTimer::singleShot(0, m_dlg.get(), [this, &texts, &found] {
            if (auto* box = m_dlg->findChild<QDialog*>(QStringLiteral("aboutBox"))) {
                found = true;
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    texts << label->text();
                }
                box->reject();
            }
            // Also reached when no About box was found: another modal window left open would keep
            // trigger() from returning.
            test::CloseModalWindows();
        });
        m_dlg->findChild<QAction*>(QStringLiteral("ID_APP_ABOUT"))->trigger();
        EXPECT_TRUE(found) << "no About box";
        return texts;
    }

    // The order of these members matters: m_app is initialised from m_home, and m_dlg, declared
    // last, is destroyed first, before the application and prompts it was built with.
    test::ProfileHome m_home;
    CTauntApp m_app{m_home.AppName()};
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<CTauntDlg> m_dlg;
};

TEST_F(SubtitleListTest, StartUpShowsTheTextsOfTheModuleInTheArchive) {
    test::TempDir folder;
    Open(MakeGame(folder, true));
    // These two checks guard the premise. Were the module's line empty or equal to the built-in
    // one, the comparisons below could pass without the module having been read.
    ASSERT_FALSE(SampleLine(10000).empty());
    ASSERT_NE(SampleLine(10000), BuiltInLine(10000));

    // The module replaces texts and adds no entries, so the count is the same as with the built-in
    // table alone.
    EXPECT_EQ(List()->count(), 3758);
    EXPECT_EQ(ItemText(0), "10000 - " + SampleLine(10000));
    // A voice the module has no line for keeps the built-in one.
    ASSERT_TRUE(SampleLine(10003).empty());
    EXPECT_EQ(ItemText(3), "10003 - " + BuiltInLine(10003));
    // The first slot's voice (10000) is selected, with the module's text.
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10000);
    EXPECT_EQ(VoiceText(), SampleLine(10000));
    EXPECT_TRUE(m_prompts.m_messages.empty());

    const QString credit = QStringLiteral("Subtitles from your copy of Vantelle (Dialogue.DLL)");
    EXPECT_TRUE(AboutTexts().join(QLatin1Char('\n')).contains(credit));
}

TEST_F(SubtitleListTest, FirstStartChoiceShowsTheTextsOfTheChosenFoldersModule) {
    test::TempDir folder;
    const std::string chosen = MakeGame(folder, true);
    m_prompts.SetNextFolderAnswer(folder.str());
    Open("");
    ASSERT_EQ(test::Slashed(m_dlg->Session().GameFolder()), test::Slashed(chosen));

    ASSERT_EQ(List()->count(), 3758);
    EXPECT_EQ(ItemText(0), "10000 - " + SampleLine(10000));
    EXPECT_EQ(ItemText(3), "10003 - " + BuiltInLine(10003));
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10000);
    EXPECT_EQ(VoiceText(), SampleLine(10000));
    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{FirstRunText()});
}

// Each step chooses another folder; the list keeps its entries, their order and
// item data and the selection, and shows the new folder's texts.
TEST_F(SubtitleListTest, ChangingTheFolderRefreshesTheTextsAndKeepsTheSelection) {
    test::TempDir plain;
    test::TempDir packed;
    test::TempDir loose;  // the module beside the archive, under another name
    MakeGame(plain, false);
    MakeGame(packed, true);
    MakeGame(loose, false);
    {
        // Strings 10000 to 10200 each carry their own number, so voice 10005 must show "loose
        // 10005", which tells this module from the sample's.
        PeWriter writer;
        for (int id = 10000; id <= 10200; ++id) {
            writer.AddString(static_cast<std::uint32_t>(id), "loose " + std::to_string(id));
        }
        ASSERT_TRUE(writer.WriteFile((loose.path() / "lines.dll").string()));
    }
    Open(plain.str() + "/");
    // The row is the voice ID less 10000, so row 5 is 10005.
    List()->setCurrentIndex(5);  // voice 10005
    ASSERT_EQ(VoiceText(), BuiltInLine(10005));

    struct Step {
        const test::TempDir* folder;
        std::string line10005;  // what voice 10005 shows afterwards
        bool subtitled;
    };
    // The order covers each kind of change: archive to loose file, loose file to no module, and
    // back. The plain step shows that a module's texts are taken back when the next folder has
    // none.
    const Step steps[] = {
        {&packed, SampleLine(10005), true},
        {&loose, "loose 10005", true},
        {&plain, BuiltInLine(10005), false},
        {&loose, "loose 10005", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.folder->str());
        m_prompts.SetNextFolderAnswer(step.folder->str());
        m_dlg->findChild<QAction*>(QStringLiteral("ID_FILE_PREFERENCES"))->trigger();

        ASSERT_EQ(List()->count(), 3758);
        // The first, the selected and the last entry: 10000, 10005 and 13757.
        for (int index : {0, 5, 3757}) {
            EXPECT_EQ(List()->itemData(index, CVoiceListModel::kVoiceIdRole).toInt(),
                      10000 + index);
        }
        EXPECT_EQ(List()->currentIndex(), 5);
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
        EXPECT_EQ(ItemText(5), "10005 - " + step.line10005);
        // In an editable combo box this is the text of its field, which could be out of date even
        // when the item is right.
        EXPECT_EQ(List()->currentText().toStdString(), "10005 - " + step.line10005);
        EXPECT_EQ(VoiceText(), step.line10005);
        EXPECT_EQ(AboutTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Subtitles from")),
                  step.subtitled);
    }

    // With nothing selected, nothing is selected afterwards either.
    List()->setCurrentIndex(-1);
    m_prompts.SetNextFolderAnswer(packed.str());
    m_dlg->findChild<QAction*>(QStringLiteral("ID_FILE_PREFERENCES"))->trigger();
    EXPECT_EQ(List()->currentIndex(), -1);
    EXPECT_EQ(ItemText(5), "10005 - " + SampleLine(10005));
    EXPECT_TRUE(VoiceText().empty());
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// A voice line without a subtitle says so in the user's language in the list,
// the subtitle box and the search; the game's own subtitles stay as they are.
TEST_F(SubtitleListTest, AVoiceLineWithoutASubtitleSaysSoInTheUsersLanguage) {
    test::TempDir folder;
    MakeGame(folder, false);
    PeWriter writer;
    for (int id = 10000; id <= 10200; ++id) {
        writer.AddString(static_cast<std::uint32_t>(id), "Line " + std::to_string(id));
    }
    ASSERT_TRUE(writer.WriteFile((folder.path() / "lines.dll").string()));
    for (const auto& [locale, placeholder] :
         {std::pair{"de_DE", "(kein Untertitel)"}, std::pair{"fr_FR", "(pas de sous-titre)"},
          std::pair{"en_US", "(no subtitle)"}}) {
        SCOPED_TRACE(locale);
        const CTranslations translations{QLocale(QString::fromLatin1(locale))};
        Open(folder.str() + "/");
        EXPECT_EQ(ItemText(5), "10005 - Line 10005");
        EXPECT_EQ(ItemText(300), std::string("10300 - ") + placeholder);
        List()->setCurrentIndex(300);
        EXPECT_EQ(VoiceText(), placeholder);
        List()->setCurrentIndex(5);
        EXPECT_EQ(VoiceText(), "Line 10005");

        // The words shown are the words found: the first line without one.
        Field()->setFocus();
        Field()->selectAll();
        QTest::keyClicks(Field(), QString::fromUtf8(placeholder).mid(1, 6));
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10201);
        TearDown();
    }
}

TEST_F(SubtitleListTest, LongEntriesShowTheirStartCutWithAnEllipsis) {
    std::string source;
    for (int id = 10000; id < 10010; ++id) {
        source += std::to_string(id) + "\tWords at the start, then " + std::string(800, 'x') + "\n";
    }
    // Row 10, short enough to fit, for the check that an entry is not cut without need.
    source += "10010\tshort\n";
    const CVoiceLineTable table = CVoiceLineTable::FromText(source);
    test::TempDir folder;
    Open(MakeGame(folder, false), table);
    ASSERT_NE(Field(), nullptr);

    List()->setCurrentIndex(2);
    const QString shown = Field()->ShownText();
    EXPECT_TRUE(Field()->IsEliding());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("10002 - Words at the start")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(Field()->fontMetrics().horizontalAdvance(shown), Field()->width());
    // Only the drawing is cut: the entry and the text box stay whole.
    EXPECT_EQ(List()->currentText(), List()->itemText(2));
    // "Words at the start, then " has 25 characters, and 800 more follow: 825.
    EXPECT_EQ(VoiceText().size(), 825u);

    // What the user types is shown as typed.
    List()->setFocus();
    // End puts the cursor behind the entry's text, so the Y is appended and the field then holds
    // edited text, no longer an entry.
    QTest::keyClick(Field(), Qt::Key_End);
    QTest::keyClick(Field(), Qt::Key_Y);
    EXPECT_FALSE(Field()->IsEliding());
    // Choosing an entry replaces the typed text.
    List()->setCurrentIndex(10);
    EXPECT_FALSE(Field()->IsEliding());
    EXPECT_EQ(Field()->ShownText(), QStringLiteral("10010 - short"));

    // The popup is as wide as the list and cuts its rows the same way.
    List()->showPopup();
    QAbstractItemView* view = List()->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->textElideMode(), Qt::ElideRight);
    EXPECT_LE(view->window()->width(), List()->width());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    List()->hidePopup();
}

TEST_F(SubtitleListTest, TextBoxWrapsALongLineAtItsWidth) {
    std::string line;
    // The phrase has 25 characters, so the loop ends after 16 rounds at exactly 400. Its spaces
    // give the wrapping places to break at.
    while (line.size() < 400) {
        line += "words that go on and on, ";
    }
    const CVoiceLineTable table = CVoiceLineTable::FromText("10000\t" + line + "\n");
    test::TempDir folder;
    Open(MakeGame(folder, false), table);
    ASSERT_EQ(VoiceText(), line);

    QPlainTextEdit* box = TextBox();
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // WidgetWidth alone does not wrap: with NoWrap as the word wrap mode the line would still run
    // on.
    EXPECT_NE(box->wordWrapMode(), QTextOption::NoWrap);
    const QTextBlock block = box->document()->firstBlock();
    box->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    EXPECT_GT(block.layout()->lineCount(), 1);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace jibeloom
