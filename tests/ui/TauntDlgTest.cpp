// The main window driven as a user would: real clicks, keys and focus
// changes, over sample game folders written for each test.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPalette>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/FakeWinePrefix.h"
#include "app/Preferences.h"
#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "app/WindowPlace.h"
#include "config/TauntConfig.h"
#include "config/TauntSlots.h"
#include "front/SubtitleText.h"
#include "front/Translations.h"
#include "fixtures/DamagedWav.h"
#include "fixtures/RezWriter.h"
#include "jibeloom_version.h"
#include "rez/PrivateTempFolder.h"
#include "session/SessionInternals.h"
#include "support/FileBytes.h"
#include "support/FileClocks.h"
#include "support/EventLoopWait.h"
#include "support/PathText.h"
#include "support/ScopedEnv.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/AboutDlg.h"
#include "ui/FilledWindow.h"
#include "ui/ModalWindows.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "ui/TauntDlgText.h"
#include "ui/UrlRecorder.h"
#include "ui/VoiceFinder.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

// The first start's message as the window shows it, on two lines.
QString FirstRunText() {
    // Two literals joined by the compiler into one text with a single line break after the first
    // sentence. The tests compare it whole with what ScriptedPrompts recorded, so a change of one
    // character in the window's first-run message has to be repeated here.
    return QStringLiteral(
        "You're running Jibeloom for the First Time.\nPlease locate your Vantelle Folder: the "
        "folder that holds autoexec.cfg and Vantelle2.rez.");
}

namespace fs = std::filesystem;
using test::ScriptedPrompts;

// A sink that keeps real time without a sound card.
constexpr const char* kTestSink = "fakesink sync=true";
// Generous limits for waits on a condition: a loaded CI machine may be slow to
// start GStreamer or to activate a window, and a passing test never waits them out.
constexpr std::chrono::milliseconds kPlaybackTimeout{30000};
// The same thirty seconds as an int, because QTest::qWaitForWindowActive and QDeadlineTimer take a
// plain number of milliseconds while test::WaitUntil takes a chrono duration. Where a test hands
// this one to test::WaitUntil, it wraps it in std::chrono::milliseconds.
constexpr int kWindowTimeoutMs = 30000;

using test::ReadFile;

// Holds one window at a time, over a sample game in m_folder. Tests with a table of cases open a
// new window for each case, while the prompts, the profile and the folders live on for the whole
// test: recorded messages, unused answers and stored settings of one case are seen by the next
// unless the test clears them. Everything is public because the tables' captureless lambdas get
// the fixture as a parameter and work on it from outside.
class TauntDlgTest : public ::testing::Test {
public:
    // Widgets may only be constructed once a QApplication exists, and gtest calls this before it
    // constructs the first fixture object of the suite. EnsureQApplication looks for an existing
    // instance first, so other suites in the same program can call it as well.
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // gtest calls this after a fatal assertion too, so a window that a failed test left open
    // half-way is still ended here. Tests that have reset m_dlg themselves, or never opened a
    // window, are covered by the null check. Locals of the test body are already gone by now.
    void TearDown() override {
        if (m_dlg) {
            // Ends the window without the question about unsaved edits.
            m_dlg->EndWindow();
            m_dlg.reset();
        }
    }

    // A game folder (with its trailing separator) holding a small sample game,
    // without a subtitle module, so the list shows the built-in texts.
    std::string MakeGame(double voiceSeconds = 0.2) {
        // Every call writes into the same m_folder, so each case of a loop starts from fresh
        // copies of the game's files, but a file under any other name stays behind from the case
        // before. The voices of the default taunts are in the archive as well as these: tests
        // below count on 10005 being there and on 10003 being absent.
        m_game.m_aVoiceIds = {10000, 10001, 10002, 10020, 10500};
        m_game.m_bSubtitleModule = false;
        m_game.m_dVoiceSeconds = voiceSeconds;
        std::string error;
        // A non-fatal check, because gtest's fatal assertions return without a value and so do not
        // compile in a function that returns a string. A failed write is reported here, and the
        // test then goes on with whatever the folder holds.
        EXPECT_TRUE(m_game.Write(m_folder.str(), error)) << error;
        return m_folder.str() + "/";
    }

    // Constructs the window, runs its set-up and shows it, active.
    void Open(const std::string& gameFolder,
              const CVoiceLineTable& table = CVoiceLineTable::BuiltIn(),
              const char* sink = kTestSink) {
        Open(CSettledGameFolder{gameFolder, {}}, table, sink);
    }
    // The same, with what the start-up settled.
    void Open(CSettledGameFolder start, const CVoiceLineTable& table = CVoiceLineTable::BuiltIn(),
              const char* sink = kTestSink) {
        // Construction, set-up and showing are separate steps in this order. The set-up is where
        // the window puts its start-up messages and a first start's folder chooser, so answers for
        // them must be queued in m_prompts before Open is called. Anything queued later is too
        // late, and the chooser would record a failure for having no answer prepared.
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, std::move(start), table, sink,
                                            m_pFileClock);
        m_dlg->OnInitDialog();
        m_dlg->show();
        m_dlg->activateWindow();
        // Key presses, shortcuts and focus changes reach only an active window, so nothing may be
        // sent before this holds. A fatal assertion here ends Open alone, not the test that called
        // it: the test body runs on after the failure has been recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        // The list is filled only after the first paint, as the tests with OpenUnpainted show.
        // Without this wait a test could look at an empty list, with no selection and no marks,
        // depending on how fast the machine paints.
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    // As Open, but the window is kept from painting: it is active, and its
    // list not yet filled, until Paint.
    void OpenUnpainted(const std::string& gameFolder) {
        // Repeats the steps of Open instead of calling it, since Open waits for the very thing
        // that must not have happened yet. It has no parameters for the table or the sink: the
        // built-in texts and the test sink are used.
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{gameFolder, {}},
                                            CVoiceLineTable::BuiltIn(), kTestSink, m_pFileClock);
        m_dlg->OnInitDialog();
        // Has to come before show(): once the window is visible with updates enabled, the event
        // loop that the wait below spins could deliver the first paint, and the list would be
        // filled before the test has sent its early input.
        m_dlg->setUpdatesEnabled(false);
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        // Guards the meaning of the tests built on this helper. If the list were filled by now,
        // input sent next would not be early, and those tests would pass without checking
        // anything.
        ASSERT_FALSE(m_dlg->IsVoiceListFilled());
    }
    void Paint() {
        // Allowing updates and asking for one only schedules a paint; it happens when the event
        // loop runs. The list is therefore still empty after update() returns, and the wait in the
        // last line is what makes it safe to look at the entries afterwards.
        m_dlg->setUpdatesEnabled(true);
        m_dlg->update();
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    // The object name is built from the slot's name in capitals, so slot 6 gives IDC_EDIT_HARM2.
    // Indexes 0 to 3 are the Death Match slots, 4 to 7 Harm and 8 to 11 Unity; the captions count
    // from one, which makes slot 6 "Harm Taunt 3" on screen. Data and size are passed together
    // because a string view need not end in a null character.
    QLineEdit* Edit(std::size_t slot) const {
        return m_dlg->findChild<QLineEdit*>(
            QStringLiteral("IDC_EDIT_") +
            QString::fromLatin1(kTauntSlots[slot].name.data(), kTauntSlots[slot].name.size())
                .toUpper());
    }
    // Gives null for a name that no button has, so a misspelt name surfaces in Click, which
    // asserts that its widget is there. Calling a member on the result directly has no such check.
    QPushButton* Button(const char* name) const {
        return m_dlg->findChild<QPushButton*>(QLatin1StringView(name));
    }
    // Tests trigger the returned action themselves, which runs its handler before trigger()
    // returns. For a command that shows a modal dialog, that means the call comes back only when
    // the dialog is closed, so whatever closes it has to be arranged beforehand.
    QAction* Action(const char* name) const {
        return m_dlg->findChild<QAction*>(QLatin1StringView(name));
    }
    QPlainTextEdit* VoiceText() const {
        return m_dlg->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
    }
    QLabel* PlayStatus() const { return m_dlg->findChild<QLabel*>(QStringLiteral("playStatus")); }
    QStatusBar* StatusLine() const {
        return m_dlg->findChild<QStatusBar*>(QStringLiteral("statusLine"));
    }
    // The warning mark of a slot's edit: its tool tip while shown, nothing
    // while hidden or not made yet.
    std::optional<QString> VoiceIdMark(std::size_t slot) const {
        // Returns the tool tip, and checks on the way that the signs of a mark agree: the action
        // itself, its icon button inside the edit and the edit's accessible description. An
        // expected nullopt therefore also proves that a screen reader is told nothing. The action
        // is looked up under "voiceIdMark" and the slot's name in capitals.
        auto* mark = m_dlg->findChild<QAction*>(
            QStringLiteral("voiceIdMark") +
            QString::fromLatin1(kTauntSlots[slot].name.data(), kTauntSlots[slot].name.size())
                .toUpper());
        // No action exists for a slot that has not needed a mark so far. That counts as unmarked,
        // on condition that the edit has no description either.
        if (mark == nullptr) {
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(Edit(slot))
                            ->text(QAccessible::Description)
                            .isEmpty());
            return std::nullopt;
        }
        // What the edit shows of it: its icon button; and what a screen reader
        // hears of it: the edit's description.
        bool shown = false;
        // QLineEdit shows an added action as a tool button of its own, recognised here by its
        // default action. isVisible() is true only if the window around it is shown too, so
        // VoiceIdMark can be used only while the window is on screen; on a hidden one the
        // comparison with the action below would fail.
        for (QToolButton* button : Edit(slot)->findChildren<QToolButton*>()) {
            if (button->defaultAction() == mark && button->isVisible()) {
                shown = true;
                // A button a screen reader finds in the field: never unnamed.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                          mark->toolTip());
            }
        }
        EXPECT_EQ(shown, mark->isVisible());
        const QString description =
            QAccessible::queryAccessibleInterface(Edit(slot))->text(QAccessible::Description);
        if (!mark->isVisible()) {
            EXPECT_TRUE(description.isEmpty()) << description.toStdString();
            return std::nullopt;
        }
        EXPECT_FALSE(mark->icon().isNull());
        EXPECT_EQ(description, mark->toolTip());
        return mark->toolTip();
    }
    QLabel* NoGameLine() const {
        return m_dlg->findChild<QLabel*>(QStringLiteral("noGameFolder"));
    }
    // The voice IDs of the rows greyed in `model`, checking each mark's look.
    static std::vector<int> GreyedIds(const QAbstractItemModel& model) {
        // Takes any model, so the same check serves the voice list and the search's dropped-down
        // list. A row counts as greyed when its model gives a foreground at all: that must then be
        // the palette's disabled text colour, and a row without one must have no tool tip either.
        // The IDs come back in row order.
        std::vector<int> ids;
        const QBrush disabled = QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            // Greyed or not, a row stays one to pick.
            EXPECT_TRUE(index.flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            const QVariant foreground = index.data(Qt::ForegroundRole);
            if (!foreground.isValid()) {
                EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid()) << row;
                continue;
            }
            EXPECT_EQ(foreground.value<QBrush>(), disabled) << row;
            ids.push_back(index.data(Qt::UserRole).toInt());
        }
        return ids;
    }
    std::vector<int> GreyedIds() const { return GreyedIds(*m_dlg->VoiceList()->model()); }
    QString ToolTipOf(int voiceId) const {
        // For an ID that is not in the list findData gives -1, the index made from it is invalid,
        // and the data of an invalid index reads as an empty string. A wrong ID thus shows up as
        // an empty tool tip in the comparison, not as a crash.
        const int row = m_dlg->VoiceList()->findData(voiceId, Qt::UserRole);
        return m_dlg->VoiceList()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
    }
    QLineEdit* Field() const { return m_dlg->VoiceList()->lineEdit(); }
    QListView* SearchPopup() const { return m_dlg->Finder()->Popup(); }
    // The voice IDs that the dropped-down list offers, in its order.
    std::vector<int> Offered() const {
        // An empty result stands for a list that is not dropped down, which is how the search
        // tests tell "nothing offered" from a list of hits. The rows are read from the popup's own
        // model, whose order is that of the hits and not that of the voice list.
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
        // This is a real attempt to save the window's taunts, through a configuration object of
        // its own, and not a look at an error stored earlier. It must be called while the obstacle
        // is still in place: after the file's permissions are restored it would write the file and
        // return an empty string.
        const std::optional<CMessage> error = TauntSaveError(
            CTauntConfig().SaveTaunts(m_dlg->Session().GameFolder(), m_dlg->Session().Taunts()));
        return error ? MessageTextUtf8(*error) : std::string();
    }

    // Where the keyboard's keys go: for the list's field, the combo box.
    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Replaces a control's text as a user would: click, select all, type.
    void Type(QWidget* widget, const QString& text) {
        // The click gives the widget the focus, and the keys then go to whatever has it. That need
        // not be the widget itself: after a click in the voice list's field the combo box is the
        // focus widget. Sending the keys to Focus() follows the path a real key takes.
        Click(widget);
        QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
        // With no characters to send, nothing would replace the selected text, so an empty text
        // needs a Delete of its own.
        if (text.isEmpty()) {
            QTest::keyClick(Focus(), Qt::Key_Delete);
        } else {
            // Key by key, with the character as its text (also beyond ASCII).
            for (const QChar c : text) {
                // The key code is left unknown and the character travels as the event's text,
                // which is what the edit inserts. Letters such as ü, for which a key code would
                // depend on the keyboard layout, can be typed this way.
                QTest::sendKeyEvent(QTest::Click, Focus(), Qt::Key_unknown, QString(c), {});
            }
        }
    }

    void Click(QWidget* widget) {
        // Catches a control that was looked up under a wrong name. It ends Click only, so the test
        // carries on without the click and its later checks may fail as well; the first reported
        // failure is the one to read.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Spins the event loop until `done` holds; false when it never does.
    template <class Done>
    static bool WaitUntil(Done done) {
        // The condition is tested before the deadline, so one that holds already returns at once
        // without running the event loop. Otherwise events are handled in turns of 5 ms until it
        // holds or thirty seconds have passed. Callers have to check the result, since running out
        // of time is reported by the return value alone.
        QDeadlineTimer deadline(kWindowTimeoutMs);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QTest::qWait(5);
        }
        return true;
    }

    // Resizes the window and waits until its controls have followed.
    bool ResizeTo(const QSize& size) {
        // The size waited for is the requested one raised to the window's minimum in each
        // direction. A request for 100 by 100 therefore waits for the minimum size, which the
        // window can reach, instead of running into the time limit.
        m_dlg->resize(size);
        return WaitUntil(
            [this, size] { return m_dlg->size() == size.expandedTo(m_dlg->minimumSize()); });
    }

    // The built-in line as the window shows it: the built-in table has no subtitles.
    static std::string LineOf(int voiceId) {
        // value() throws for an ID the built-in table does not hold, which fails the test on the
        // spot. Use it only with IDs known to be voice lines; it would not do for a test of a
        // missing one.
        return SubtitleText(CVoiceLineTable::BuiltIn().Lookup(voiceId).value()).toStdString();
    }

    fs::path Cfg() const { return m_folder.path() / "autoexec.cfg"; }
    // A view into the session of the window that is open now. Anything needed after the window has
    // been ended or reset, such as a path, has to be copied out first.
    const CRezCatalog& Catalog() const { return CGameSessionInternals::Catalog(m_dlg->Session()); }
    CVoicePlayer& Player() const { return CGameSessionInternals::Player(m_dlg->Session()); }
    // Asks both sides: what the catalogue believes it has written, and what really lies in its
    // private folder. Either alone could miss a file, for example one that was dropped from the
    // list but not deleted. The folder's lock file is no leftover and is passed over.
    bool HasTempFiles() const {
        const std::string& folder = Catalog().TempFolder();
        if (!Catalog().TempFiles().empty()) {
            return true;
        }
        // With an error code instead of exceptions, a folder that does not exist gives an iterator
        // that is at its end already. A private folder that was never made, or is gone again, thus
        // counts as holding nothing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().filename() != PrivateTempFolder::kLockName) {
                return true;
            }
        }
        return false;
    }

    // The window keeps its unsaved edits in the state folder: this test's own.
    test::TempDir m_data;
    // Depends on the order of the members: m_data above has to exist for its path to be taken, and
    // the variable has to be set before m_app and any window are made, so that none of them looks
    // into the real user's state folder.
    test::ScopedEnv m_dataEnv{"XDG_DATA_HOME", m_data.str().c_str()};
    test::ProfileHome m_home;
    test::TempDir m_folder;
    test::TempDir m_other;  // a second game folder, for tests that switch
    // What MakeGame writes into the folder, and at the same time the source of expected values:
    // tests compare the slots with m_aTaunts instead of repeating the sample's numbers. Slot 0
    // holds 10000, slot 1 10005, slot 2 10010 and slot 4 11000, which some tests do spell out.
    CSampleGame m_game;
    CTauntApp m_app{m_home.AppName()};
    ScriptedPrompts m_prompts;
    // What saves wait by: here every file is long left alone, so none waits.
    IFileClock* m_pFileClock = &test::SettledFileClock::Instance();
    // Has to stay the last member. Members are destroyed in reverse order, so a window that is
    // still there goes before the prompts, the application object and the folders it was
    // constructed with and still refers to.
    std::unique_ptr<CTauntDlg> m_dlg;
};

// Ties the opening state together. The slots come from the file, the window starts with the focus
// on the first slot, and the focus on a slot selects its voice; so 10000 is selected and its line
// shown without any input. No message may appear on such an ordinary start.
TEST_F(TauntDlgTest, StartUpReadsTheTauntsAndSelectsTheVoiceOfTheFirstSlot) {
    Open(MakeGame());

    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        EXPECT_EQ(Edit(slot)->text().toStdString(), std::to_string(m_game.m_aTaunts[slot]))
            << kTauntSlots[slot].name;
    }
    // The IDs run from 10000 at index 0 to 13757 at index 3757, which makes 3758 entries. Tests
    // use that to go from an index to a voice: index 3 is voice 10003.
    EXPECT_EQ(m_dlg->VoiceList()->count(), 3758);
    EXPECT_EQ(m_dlg->focusWidget(), Edit(0));
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), m_game.m_aTaunts[0]);
    EXPECT_EQ(VoiceText()->toPlainText().toStdString(), LineOf(m_game.m_aTaunts[0]));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// The file is changed before the window opens, so that slot 2 holds an ID of no voice line from
// the start. Its warning mark and the greyed rows both need the filled list, which makes them good
// witnesses of when the filling happens.
TEST_F(TauntDlgTest, TheListAndItsMarksComeOnceAfterTheFirstPaint) {
    const std::string folder = MakeGame();
    std::string cfg = ReadFile(Cfg());
    const std::string from = "\"TauntDM2\" \"10010\"";
    // If the line were not in the sample file, find would give npos and replace would throw, so a
    // changed sample fails the test here and not with a puzzling difference later on.
    cfg.replace(cfg.find(from), from.size(), "\"TauntDM2\" \"99999\"");
    std::ofstream(Cfg(), std::ios::binary) << cfg;
    OpenUnpainted(folder);
    // The slots are read before: the window opens on them.
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    // Nothing is offered, and nothing is judged: without the list the window does not know yet
    // that 99999 belongs to no voice, so the mark must be absent now and present after Paint.
    EXPECT_EQ(m_dlg->VoiceList()->count(), 0);
    EXPECT_EQ(VoiceIdMark(2), std::nullopt);

    Paint();
    const QAbstractItemModel* model = m_dlg->VoiceList()->model();
    EXPECT_EQ(model->rowCount(), 3758);
    EXPECT_EQ(VoiceIdMark(2), QStringLiteral("No voice line has the ID 99999"));
    const std::vector<int> greyed = GreyedIds();
    EXPECT_FALSE(greyed.empty());
    // Voice 10000 is in the sample archive and must stay ungreyed. Together with the check that
    // some rows are greyed, this shows that the marks tell voices apart and do not cover the whole
    // list.
    EXPECT_EQ(std::count(greyed.begin(), greyed.end(), 10000), 0);
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), m_game.m_aTaunts[0]);
    // Filled once: later paints leave the model as it is.
    m_dlg->repaint();
    // Runs what is pending in the event loop, so that a second filling that had only been
    // scheduled by the repaint would have taken place before the model is compared. A model made
    // anew would be another object, and the pointers would differ.
    QTest::qWait(0);
    EXPECT_EQ(m_dlg->VoiceList()->model(), model);
}

// Keys, Alt+V, a slot's focus and the buttons, all before the list is there:
// each is served once it is, as if it came then.
TEST_F(TauntDlgTest, WhatComesBeforeTheListIsFilledIsServedOnceItIs) {
    // The two halves of a case act on the same window: "before" sends input while the list is
    // empty, then the loop lets the window paint, and "after" looks at the outcome. What "before"
    // finds out cannot be handed over except through the window or the fixture.
    struct Case {
        const char* what;
        std::function<void(TauntDlgTest&)> before;
        std::function<void(TauntDlgTest&)> after;
    };
    const Case cases[] = {
        {"digits typed after Alt+V",
         [](TauntDlgTest& t) {
             QTest::keyClick(Focus(), Qt::Key_V, Qt::AltModifier);
             EXPECT_EQ(Focus(), t.m_dlg->VoiceList());
             QTest::keyClicks(Focus(), QStringLiteral("10020"));
         },
         [](TauntDlgTest& t) {
             EXPECT_EQ(t.m_dlg->GetSelectedVoiceId(), 10020);
             EXPECT_TRUE(t.Field()->text().startsWith(QStringLiteral("10020")))
                 << t.Field()->text().toStdString();
             EXPECT_EQ(t.VoiceText()->toPlainText().toStdString(), LineOf(10020));
         }},
        {"words typed, a hit picked with Enter",
         [](TauntDlgTest& t) {
             t.m_dlg->VoiceList()->setFocus(Qt::ShortcutFocusReason);
             const std::string line = LineOf(10500);
             QTest::keyClicks(Focus(), QString::fromStdString(line.substr(0, 12)));
             QTest::keyClick(Focus(), Qt::Key_Return);
         },
         [](TauntDlgTest& t) {
             EXPECT_FALSE(t.m_dlg->Finder()->IsSearching());
             // Only the first twelve characters of the line were typed, and other voices may begin
             // with the same words. The test therefore accepts whichever voice was picked as long
             // as its line has that beginning, and does not insist on 10500.
             const int id = t.m_dlg->GetSelectedVoiceId();
             ASSERT_GE(id, 0);
             EXPECT_TRUE(LineOf(id).starts_with(LineOf(10500).substr(0, 12))) << id;
             EXPECT_EQ(t.Field()->text(), t.m_dlg->VoiceList()->currentText());
         }},
        {"a slot's focus",
         [](TauntDlgTest& t) { t.Edit(3)->setFocus(Qt::TabFocusReason); },
         [](TauntDlgTest& t) {
             EXPECT_EQ(Focus(), t.Edit(3));
             EXPECT_EQ(t.m_dlg->GetSelectedVoiceId(), t.m_game.m_aTaunts[3]);
         }},
        {"digits typed into a slot",
         [](TauntDlgTest& t) {
             t.Edit(1)->setFocus(Qt::TabFocusReason);
             QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(Focus(), QStringLiteral("99"));
         },
         [](TauntDlgTest& t) {
             EXPECT_EQ(t.Edit(1)->text(), QStringLiteral("99"));
             // The edit and the session are both checked: text that stood in the edit but had not
             // reached the session would look right and yet not be saved.
             EXPECT_EQ(t.m_dlg->Session().Taunt(1), "99");
             EXPECT_EQ(t.VoiceIdMark(1), QStringLiteral("No voice line has the ID 99"));
         }},
        {"a Taunt button after digits in the voice field",
         [](TauntDlgTest& t) {
             // Order matters in what is kept for later. The digits have to be turned into a
             // selection before the button's click is carried out; the other way round the slot
             // would get the voice selected at the start instead of 10002.
             QTest::keyClick(Focus(), Qt::Key_V, Qt::AltModifier);
             QTest::keyClicks(Focus(), QStringLiteral("10002"));
             t.Click(t.Button("IDC_SET_DM1"));
         },
         [](TauntDlgTest& t) {
             EXPECT_EQ(t.Edit(1)->text(), QStringLiteral("10002"));
             EXPECT_EQ(t.m_dlg->GetSelectedVoiceId(), 10002);
         }},
        {"Play after digits in the voice field",
         [](TauntDlgTest&) {
             QTest::keyClick(Focus(), Qt::Key_V, Qt::AltModifier);
             QTest::keyClicks(Focus(), QStringLiteral("10001"));
             QTest::keyClick(Focus(), Qt::Key_P, Qt::AltModifier);
         },
         [](TauntDlgTest& t) {
             EXPECT_EQ(t.m_dlg->Session().PlayingVoice(), 10001);
             EXPECT_TRUE(t.m_prompts.m_messages.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One second of sound, so that in the Play case the voice is still the playing one when
        // the check after Paint asks for it. With the default of 0.2 seconds it could be over by
        // then on a slow machine.
        OpenUnpainted(MakeGame(1.0));
        c.before(*this);
        // Sending keys and clicks can run event handling as well. This makes sure that none of it
        // filled the list early, since otherwise the case would no longer be about input that came
        // too soon.
        EXPECT_FALSE(m_dlg->IsVoiceListFilled());
        Paint();
        c.after(*this);
        // Some of the cases leave a slot changed. Closing the ordinary way would bring up the save
        // question, for which no answer is prepared, so the window is ended without it before the
        // next case opens its own.
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

// An empty folder makes this a first start: the message, then the chooser, then the load from the
// chosen folder, all inside Open. The chooser hands over the folder without a separator, and the
// window is expected to work with the path that has one, in the session as well as in the stored
// setting.
TEST_F(TauntDlgTest, FirstStartAsksForTheFolderAndReadsTheTauntsFromTheChoice) {
    const std::string chosen = MakeGame();
    m_prompts.SetNextFolderAnswer(m_folder.str());
    Open("");

    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0], FirstRunText());
    EXPECT_EQ(m_prompts.m_severities.back(), IPrompts::Severity::Information);
    EXPECT_EQ(m_prompts.m_pickerTitles, std::vector<std::string>{"Please Locate Your Vantelle Folder"});
    EXPECT_EQ(test::Slashed(m_dlg->Session().GameFolder()), test::Slashed(chosen));
    EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
              test::Slashed(chosen));
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    EXPECT_TRUE(Catalog().HasVoice("10000.wav"));
}

// The game is written although it will not be chosen, so a window that found it without being told
// would fail here. With the chooser cancelled the folder stays empty in the session and in the
// settings, and since the slots are empty there is no voice to select either.
TEST_F(TauntDlgTest, FirstStartCancelledRunsWithoutFolderOrArchive) {
    MakeGame();
    m_prompts.SetNextFolderAnswer(std::nullopt);
    Open("");

    EXPECT_TRUE(m_dlg->Session().GameFolder().empty());
    EXPECT_TRUE(m_app.GetProfileString("Settings", "Location").empty());
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        EXPECT_TRUE(Edit(slot)->text().isEmpty());
    }
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), -1);
    EXPECT_TRUE(VoiceText()->toPlainText().isEmpty());

    // With no archive, Play has nothing to find, and says why.
    m_dlg->VoiceList()->setCurrentIndex(0);
    Click(Button("IDC_PLAY"));
    // Looks at the last message only, because the first-run message is recorded before it. Entry 0
    // was selected beforehand, as Play with no selection gives a different message and would hide
    // the one about the folder.
    EXPECT_EQ(m_prompts.m_messages.back(), QStringLiteral("The voice cannot be played: no Vantelle folder is known."));
    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
}

// A settings file that cannot be used is told first; the folder chosen then
// is used for the run, and the window says that it could not be stored.
TEST_F(TauntDlgTest, SettingsFileThatCannotBeUsedIsToldAndTheChosenFolderIsUsedForTheRun) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows: no file stands in its way";
#endif
    const std::string chosen = MakeGame();
    const fs::path settings = m_home.FileOf(m_home.AppName());
    fs::create_directories(settings);  // a folder where the file should be
    CSettledGameFolder settled;
    {
        // Nothing installed either: the first start's question follows.
        const test::TempDir home;
        // Both variables point at an empty folder, so that the search for an installed game finds
        // none, whatever is installed on the machine that runs the test. They need to hold only
        // while SettleGameFolder runs; the window works with its result afterwards.
        const test::ScopedEnv homeEnv("HOME", home.str().c_str());
        const test::ScopedEnv prefixEnv("WINEPREFIX", home.str().c_str());
        settled = m_app.SettleGameFolder();
    }
    m_prompts.SetNextFolderAnswer(m_folder.str());
    Open(std::move(settled));

    // The whole sequence is compared, since the order is part of the rule: first why the stored
    // setting is unusable, then the first-run text, and after the choice that it could not be
    // stored. The session uses the chosen folder all the same.
    EXPECT_EQ(m_prompts.m_messages,
              (std::vector<QString>{
                  QString::fromStdString("The settings file " + settings.string() +
                                         " is not a regular file; Jibeloom neither reads the game "
                                         "folder from it nor stores one in it."),
                  FirstRunText(),
                  QString::fromStdString("Jibeloom could not store the game folder in " +
                                         settings.string() +
                                         ": it is not a regular file; it is used for this run "
                                         "only.")}));
    EXPECT_EQ(m_dlg->Session().GameFolder(), chosen);
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    // Storing must not have replaced the folder that stands where the file belongs, nor removed
    // it.
    EXPECT_TRUE(fs::is_directory(settings));
}

// A settings file QSettings cannot parse would be rewritten as far as it
// understood it when the window closes and keeps its place: it stays as it is.
TEST_F(TauntDlgTest, SettingsFileThatCannotBeParsedIsLeftAsItIsWhenTheWindowCloses) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows, not in a file";
#endif
    const fs::path settings = m_home.FileOf(m_home.AppName());
    fs::create_directories(settings.parent_path());
    // The section name on the third line has no closing bracket, which is what makes the file
    // unparsable. The lines before it are in order, so a rewrite that kept only what was
    // understood would lose the rest, and the comparison of all bytes at the end would show it.
    const std::string bytes = "[Settings]\nLocation=/games/mine/\n[Window\nGeometry=1 2 3 4\n";
    std::ofstream(settings, std::ios::binary) << bytes;
    Open(MakeGame());
    // Gives the window a place that is worth storing when it ends. Without the move, a file left
    // unchanged might only mean that there was nothing new to write.
    m_dlg->move(m_dlg->pos() + QPoint(15, 10));
    m_dlg->EndWindow();
    m_dlg.reset();
    EXPECT_EQ(test::ReadFile(settings), bytes);
}

TEST_F(TauntDlgTest, ControlCharactersOfAFolderNameAreShownEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows allows no control characters in file names";
#endif
    // The name holds an escape character, which starts a terminal colour sequence, and a line
    // break. The archive is removed below so that an error message has to quote this path; the
    // expected text shows the two as \x1b and \n spelt out, which keeps the message on one line.
    const fs::path folder = m_folder.path() / "red\x1b[31m\nline";
    fs::create_directory(folder);
    std::string error;
    ASSERT_TRUE(m_game.Write(folder.string(), error)) << error;
    fs::remove(folder / "Vantelle2.rez");
    Open(folder.string() + "/");
    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromStdString(
                                        "Error opening: " + m_folder.str() +
                                        "/red\\x1b[31m\\nline/Vantelle2.rez (does not exist)")});
}

TEST_F(TauntDlgTest, FirstStartWithTheGameInAWineFrontEndsPrefixAsksForNoFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix";
#endif
    // Nothing stored, no WINEPREFIX: the game is in a Bottles prefix of the home.
    const test::TempDir home;
    const test::FakeWinePrefix wine(home.path() / ".local/share/bottles/bottles/Vantelle");
    const std::string folder = wine.MakeFolder("Games/Vantelle") + "/";
    // The raw string keeps both backslashes of each pair, since Wine's registry files write a
    // backslash in a value as two. The path stands for the folder made under the prefix just
    // before, and SettleGameFolder has to translate it back into that folder.
    wine.WriteSystemReg(test::FakeWinePrefix::GameKey(test::kWow64Key, R"(C:\\Games\\Vantelle)"));
    std::string error;
    ASSERT_TRUE(m_game.Write(folder, error)) << error;
    CSettledGameFolder settled;
    {
        const test::ScopedEnv homeEnv("HOME", home.str().c_str());
        const test::ScopedEnv prefixEnv("WINEPREFIX", nullptr);
        settled = m_app.SettleGameFolder();
    }
    // The window then starts with what the start-up settled, as main() hands it over.
    ASSERT_EQ(settled.folder, folder);
    Open(std::move(settled));

    EXPECT_TRUE(m_prompts.m_pickerTitles.empty());
    EXPECT_TRUE(m_prompts.m_messages.empty());  // not the first-run message either
    // The folder was found and not chosen, and it is stored all the same, just as a choice in the
    // dialog would be.
    EXPECT_EQ(m_app.GetProfileString("Settings", "Location"), folder);
    EXPECT_EQ(Edit(0)->text().toStdString(), std::to_string(m_game.m_aTaunts[0]));
    EXPECT_TRUE(Catalog().HasVoice("10000.wav"));
}

// Separates the moment the archive is read from the moment the user hears of it. The constructor
// must stay silent, since the window has no set-up behind it at that point; OnInitDialog then
// brings the kept report, and goes on to read the taunts, which do not need the archive.
TEST_F(TauntDlgTest, ArchiveReportOfTheStartUpLoadIsShownDuringTheSetUp) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& rez);
        std::string expected;  // with the archive's path where "%s" stands
    };
    const Case cases[] = {
        {"archive missing", [](const fs::path& rez) { fs::remove(rez); },
         "Error opening: %s (does not exist)"},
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
        // The archive is read while the window is made; its report waits for its turn.
        m_dlg = std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{folder, {}},
                                            CVoiceLineTable::BuiltIn(), kTestSink);
        EXPECT_TRUE(m_prompts.m_messages.empty());
        m_dlg->OnInitDialog();

        std::string expected = c.expected;
        // Only the first case has a "%s"; the second text names the file without its path and is
        // used as it stands. The folder ends in its separator already, so the name of the archive
        // can simply follow it.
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
    // The file is made one byte larger than the limit. Rounded to the nearest tenth that would
    // still read 256.0 MiB, and the message would say that 256.0 is larger than 256; the expected
    // 256.1 shows that the size is rounded up. A missing file, by contrast, has an empty list of
    // messages.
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

// Nothing is prepared for the Preferences dialog itself, so ScriptedPrompts clicks its browse
// button, and the queued folder is what the chooser returns. Voice 10003 is in the second archive
// only: playing it proves that the archive was loaded anew and not just the path replaced.
TEST_F(TauntDlgTest, PreferencesReloadsTheArchiveFromTheChosenFolder) {
    Open(MakeGame());
    test::TempDir other;
    CSampleGame otherGame;
    otherGame.m_aVoiceIds = {10003};
    otherGame.m_dVoiceSeconds = 1.0;
    std::string error;
    ASSERT_TRUE(otherGame.Write(other.str(), error)) << error;
    ASSERT_FALSE(Catalog().HasVoice("10003.wav"));

    m_prompts.SetNextFolderAnswer(other.str());
    Action("ID_FILE_PREFERENCES")->trigger();

    EXPECT_EQ(test::Slashed(m_dlg->Session().GameFolder()), test::Slashed(other.str() + "/"));
    EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
              test::Slashed(other.str() + "/"));
    m_dlg->VoiceList()->setCurrentIndex(3);  // 10003
    Click(Button("IDC_PLAY"));
    EXPECT_TRUE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_TRUE(m_prompts.m_messages.empty());

    // A folder without an archive: the user is told at once.
    test::TempDir empty;
    // With the taunt file alone the folder still counts as one of the game, so the window takes it
    // without asking whether to use it anyway. What is left to report is the archive that is not
    // there.
    std::ofstream(empty.path() / "autoexec.cfg", std::ios::binary) << otherGame.AutoexecText();
    m_prompts.SetNextFolderAnswer(empty.str());
    Action("ID_FILE_PREFERENCES")->trigger();
    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(test::Slashed(m_prompts.m_messages[0].toStdString()),
              test::Slashed("Error opening: " + empty.str() + "/Vantelle2.rez (does not exist)"));
    // The local folders are deleted when the test body ends, which is before TearDown runs. The
    // window is dropped here first, so that it does not outlive the folder it has loaded from.
    m_dlg.reset();
}

TEST_F(TauntDlgTest, ListGreysTheVoicesTheLoadedArchiveLacksAndKeepsThemSelectable) {
    const CVoiceLineTable table = CVoiceLineTable::FromText(
        "10000\tRun, you fools!\n"
        "10001\tClear!\n"
        "10003\tRun for the hills.\n"
        "10005\tThe brunette runs.\n");
    // Before any archive is read nothing is greyed: a first start whose chooser is cancelled.
    m_prompts.SetNextFolderAnswer(std::nullopt);
    Open("", table);
    EXPECT_EQ(GreyedIds(), std::vector<int>{});
    m_dlg.reset();

    // The start-up load: the archive holds 10000, 10001 and 10005, not 10003.
    const std::string folder = MakeGame();
    test::Respell(m_folder.path() / "Vantelle2.rez", m_folder.path() / "VANTELLE2.REZ");
    Open(folder, table);
    EXPECT_EQ(GreyedIds(), std::vector<int>{10003});
    EXPECT_EQ(ToolTipOf(10003), QStringLiteral("VANTELLE2.REZ holds no voice 10003"));
    // The search's dropped-down list shows the same marks.
    Type(Field(), QStringLiteral("run"));
    // Voices 10000 and 10003 have "run" as a word of its own and come first; 10005 has it only
    // inside "brunette" and "runs" and follows; 10001 does not contain it. The greyed 10003 is
    // offered in its normal place.
    ASSERT_EQ(Offered(), (std::vector<int>{10000, 10003, 10005}));
    EXPECT_EQ(GreyedIds(*SearchPopup()->model()), std::vector<int>{10003});
    QTest::keyClick(Focus(), Qt::Key_Escape);

    // Greyed, yet its line shows and a taunt button takes it.
    m_dlg->VoiceList()->setCurrentIndex(m_dlg->VoiceList()->findData(10003, Qt::UserRole));
    EXPECT_EQ(VoiceText()->toPlainText(), QStringLiteral("Run for the hills."));
    Click(Button("IDC_SET_DM1"));
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "10003");

    // The marks follow the catalogue that Preferences loads: this one holds
    // 10003 and the taunts' 10000 and 10005, not 10001.
    test::TempDir other;
    CSampleGame otherGame;
    otherGame.m_aVoiceIds = {10003};
    std::string error;
    ASSERT_TRUE(otherGame.Write(other.str(), error)) << error;
    // The button has changed slot DM1 just before, so leaving this folder brings up the save
    // question. The answer has to be queued along with the folder, as both are asked for within
    // the one trigger() below.
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
    m_prompts.SetNextFolderAnswer(other.str());
    Action("ID_FILE_PREFERENCES")->trigger();
    EXPECT_EQ(GreyedIds(), std::vector<int>{10001});
    EXPECT_EQ(ToolTipOf(10001), QStringLiteral("Vantelle2.rez holds no voice 10001"));

    // An archive that cannot be opened tells nothing of its voices.
    test::TempDir noArchive;
    std::ofstream(noArchive.path() / "autoexec.cfg", std::ios::binary) << otherGame.AutoexecText();
    m_prompts.SetNextFolderAnswer(noArchive.str());
    Action("ID_FILE_PREFERENCES")->trigger();
    // No rows are greyed, rather than all of them: not knowing what an archive holds is treated
    // differently from knowing that a voice is missing. The marks of the folder before must not
    // linger either.
    EXPECT_EQ(GreyedIds(), std::vector<int>{});
}

// Each row gives the folder at the start, what the choosers will return and what the questions
// will be answered, and then the folder the window should end up with. A first start meets its
// choosers inside Open, any other start through Preferences; both have to follow the same rule.
TEST_F(TauntDlgTest, AFolderWithoutTheGameIsTakenOnlyOnTheUsersWordAndTheWindowSaysSo) {
    enum class Folder { None, Game, Empty, CfgOnly };
    struct Case {
        const char* what;
        Folder start;  // None: a first start
        std::vector<std::optional<Folder>> choices;  // nullopt cancels the chooser
        std::vector<bool> answers;                   // to "Use it anyway?"
        Folder taken;
        bool noGameLine;
    };
    const Case cases[] = {
        {"Preferences, No, then cancelled", Folder::Game, {Folder::Empty, std::nullopt}, {false},
         Folder::Game, false},
        {"Preferences, No, then another game", Folder::Game, {Folder::Empty, Folder::CfgOnly},
         {false}, Folder::CfgOnly, false},
        {"Preferences, Yes", Folder::Game, {Folder::Empty}, {true}, Folder::Empty, true},
        {"Preferences from a folder without the game to a game", Folder::Empty, {Folder::Game},
         {}, Folder::Game, false},
        {"a later start in a folder without the game", Folder::Empty, {}, {}, Folder::Empty, true},
        {"first start, No, then cancelled", Folder::None, {Folder::Empty, std::nullopt}, {false},
         Folder::None, true},
        {"first start, Yes", Folder::None, {Folder::Empty}, {true}, Folder::Empty, true},
        {"first start, a game", Folder::None, {Folder::Game}, {}, Folder::Game, false},
    };
    const std::string game = MakeGame();
    const test::TempDir empty;
    const test::TempDir cfgOnly;
    // Spelt differently from the usual autoexec.cfg on purpose. The folder has no archive, so if
    // the file were looked for in one spelling only, this folder would count as having no game and
    // bring an unexpected question.
    std::ofstream(cfgOnly.path() / "AutoExec.CFG", std::ios::binary) << m_game.AutoexecText();
    const auto path = [&](Folder f) -> std::string {
        switch (f) {
            case Folder::None: return "";
            case Folder::Game: return game;
            case Folder::Empty: return empty.str() + "/";
            case Folder::CfgOnly: return cfgOnly.str() + "/";
        }
        return "";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a fresh object drops all recorded calls and any answers a failed case left in
        // the queues, and keeps the object at its address. No window refers to it at this moment,
        // as the one before was reset at the end of its turn.
        m_prompts = ScriptedPrompts();
        // Puts the settings into the state an earlier run would have left, so that the check at
        // the end can tell a setting that was rightly left alone from one that was never written.
        m_app.WriteProfileString("Settings", "Location", path(c.start));
        for (const std::optional<Folder>& choice : c.choices) {
            // The chooser gives the folder without its separator.
            m_prompts.SetNextFolderAnswer(
                choice ? std::optional(fs::path(path(*choice)).parent_path().string())
                       : std::nullopt);
        }
        for (const bool answer : c.answers) {
            m_prompts.SetNextYesNoAnswer(answer);
        }
        Open(path(c.start));
        if (c.start != Folder::None && !c.choices.empty()) {
            Action("ID_FILE_PREFERENCES")->trigger();
        }

        // One question is expected for each answer given, all with the same text, because the
        // empty folder is the only one in the table that holds neither of the two files. For a
        // case without answers the vector is empty and no question may have come.
        std::vector<QString> questions(
            c.answers.size(),
            QString::fromStdString(empty.str() + " holds no Vantelle game (no autoexec.cfg, no "
                                                 "Vantelle2.rez). Use it anyway?"));
        EXPECT_EQ(m_prompts.m_yesNoQuestions, questions);
        // No opens the chooser again, where it was.
        EXPECT_EQ(m_prompts.m_pickerStarts.size(), c.choices.size());
        // After a No the second chooser must start in the folder that was just refused, so the
        // user can go on from there. The start of the first chooser is not checked.
        if (c.choices.size() > 1) {
            EXPECT_EQ(m_prompts.m_pickerStarts[1], empty.str());
        }
        EXPECT_EQ(test::Slashed(m_dlg->Session().GameFolder()), test::Slashed(path(c.taken)));
        EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
                  test::Slashed(path(c.taken)));
        ASSERT_NE(NoGameLine(), nullptr);
        // The hint has the same text whether it is shown or not; only its visibility follows the
        // folder. A stored folder without the game is accepted at a later start without a
        // question, but the hint is then shown.
        EXPECT_EQ(NoGameLine()->isVisible(), c.noGameLine);
        EXPECT_EQ(NoGameLine()->text(),
                  QStringLiteral("No game folder: choose it with File > Preferences"));
        m_dlg.reset();
    }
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
        // Brings the window to a known state: another slot has the focus and 10010 is selected.
        // The click on slot 1 further down is then a real change of focus, and a selection that
        // did not move can be told from one that moved.
        Click(Edit(2));
        ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10010);
        // Sets the value in the session and then has the window show it, without a key being
        // typed. This leaves the focus alone as the only thing that can change the selection.
        m_dlg->Session().SetTaunt(1, c.value);
        m_dlg->ShowTaunts();
        Click(Edit(1));
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.expected);
        EXPECT_EQ(VoiceText()->toPlainText().toStdString(), LineOf(c.expected));
        EXPECT_TRUE(m_dlg->VoiceList()->currentText().startsWith(QString::number(c.expected)));
    }
}

TEST_F(TauntDlgTest, TauntButtonPutsTheSelectedVoiceIntoItsSlotOnly) {
    Open(MakeGame());
    Click(Edit(1));  // selects 10005
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10005);

    Click(Button("IDC_SET_HARM2"));

    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntHARM2, "10005");
    EXPECT_EQ(Edit(6)->text(), QStringLiteral("10005"));
    // Said where the button keeps the focus: the slot and its new value.
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Harm Taunt 3 set to 10005"));
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (slot != 6) {
            EXPECT_EQ(m_dlg->Session().Taunt(slot), std::to_string(m_game.m_aTaunts[slot]));
        }
    }
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
}

TEST_F(TauntDlgTest, TauntButtonWithNothingSelectedLeavesTheSlot) {
    Open(MakeGame());
    m_dlg->VoiceList()->setCurrentIndex(-1);

    Click(Button("IDC_SET_DM3"));

    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM3, std::to_string(m_game.m_aTaunts[3]));
    EXPECT_EQ(Edit(3)->text().toStdString(), std::to_string(m_game.m_aTaunts[3]));
}

// Follows a typed value all the way: through the filter that lets only digits in, the loss of
// focus, the search on the next focus and the saved file. 12345 lies between 10000 and 13757, so
// it is a voice the list can select and a save does not ask about it.
TEST_F(TauntDlgTest, TypedDigitsAreTheSlotValueAndAreSaved) {
    Open(MakeGame());
    Click(Edit(1));
    QTest::keyClick(Edit(1), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Edit(1), QStringLiteral("12x3a45"));  // letters are refused
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("12345"));

    // Leaving the edit keeps what was typed; the next focus searches with it.
    Click(Edit(2));
    EXPECT_EQ(Edit(1)->text(), QStringLiteral("12345"));
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "12345");
    Click(Edit(1));
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 12345);

    Action("ID_FILE_SAVE")->trigger();
    // The searched text includes the carriage return and line feed after the value, so the line
    // must be complete and end as the game's file does.
    EXPECT_NE(ReadFile(Cfg()).find("\"TauntDM1\" \"12345\"\r\n"), std::string::npos);
}

TEST_F(TauntDlgTest, SlotHoldingAnIdOfNoVoiceLineIsMarkedAsTypedReadOrSet) {
    // The file holds two such IDs already.
    const std::string folder = MakeGame();
    std::string cfg = ReadFile(Cfg());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"TauntDM2\" \"10010\"",
                                                                      "\"TauntDM2\" \"12345678\""},
                                   {"\"TauntHARM0\" \"11000\"", "\"TauntHARM0\" \"-5\""}}) {
        // Fails with the text that is missing if the sample file no longer holds the line. Note
        // that the file may hold "-5", which could not be typed into a slot: values that are read
        // have to be marked as well.
        ASSERT_NE(cfg.find(from), std::string::npos) << from;
        cfg.replace(cfg.find(from), from.size(), to);
    }
    std::ofstream(Cfg(), std::ios::binary) << cfg;
    Open(folder);
    EXPECT_EQ(VoiceIdMark(2), QStringLiteral("No voice line has the ID 12345678"));
    EXPECT_EQ(VoiceIdMark(4), QStringLiteral("No voice line has the ID -5"));
    EXPECT_EQ(VoiceIdMark(0), std::nullopt);

    struct Case {
        const char* typed;
        std::optional<QString> mark;
    };
    // 13758 is one past the last entry of the list. 010000 has the value of an existing ID but not
    // its spelling, so it is marked too, and the tip repeats it with its leading zero. An empty
    // slot is not a wrong ID and has no mark.
    const Case cases[] = {
        {"99999", QStringLiteral("No voice line has the ID 99999")},
        {"13758", QStringLiteral("No voice line has the ID 13758")},
        {"010000", QStringLiteral("No voice line has the ID 010000")},
        {"10000", std::nullopt},
        {"14000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(Edit(1), QString::fromLatin1(c.typed));
        EXPECT_EQ(VoiceIdMark(1), c.mark);
    }

    // A voice put in by its button, and a value the window sets, change the mark too.
    Type(Edit(1), QStringLiteral("99999"));
    Click(Edit(0));  // selects 10000
    Click(Button("IDC_SET_DM1"));
    EXPECT_EQ(VoiceIdMark(1), std::nullopt);
    // A value that reaches the slot through the session and ShowTaunts, with no typing and no
    // button. The mark that the file's 12345678 had brought must go with it.
    m_dlg->Session().SetTaunt(2, "10010");
    m_dlg->ShowTaunts();
    EXPECT_EQ(VoiceIdMark(2), std::nullopt);
}

// The question is asked before anything is written, so a No leaves file and edits untouched. It
// names slots by their captions and in the order of the slots, joining two with "and" and putting
// commas between the earlier ones of three; a slot changed to an existing voice is left out.
TEST_F(TauntDlgTest, SaveOfIdsOfNoVoiceLineAsksFirstNamingEachAndNoIsTheDefault) {
    Open(MakeGame());
    const std::string before = ReadFile(Cfg());
    Type(Edit(3), QStringLiteral("9"));
    Type(Edit(5), QStringLiteral("20000"));
    Type(Edit(6), QStringLiteral("10020"));  // a voice line: not named

    // No: nothing is written, and the edits stay to be mended.
    m_prompts.SetNextYesNoAnswer(false);
    Action("ID_FILE_SAVE")->trigger();
    EXPECT_EQ(m_prompts.m_yesNoQuestions,
              std::vector<QString>{QStringLiteral(
                  "Death Match Taunt 4 holds 9 and Harm Taunt 2 holds 20000, which are no voice "
                  "line's IDs. Save anyway?")});
    // The answer recorded as harmless is No. That is the one a hurried Enter or Esc should lead
    // to, since a Yes writes IDs into the game's file that it has no voice for.
    EXPECT_EQ(m_prompts.m_yesNoSafeAnswers,
              std::vector<IPrompts::SafeAnswer>{IPrompts::SafeAnswer::No});
    EXPECT_EQ(ReadFile(Cfg()), before);
    EXPECT_TRUE(m_dlg->Session().IsModified());
    EXPECT_EQ(Edit(3)->text(), QStringLiteral("9"));
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_TRUE(StatusLine()->currentMessage().isEmpty());

    // Three slots, one question; Yes saves as usual, without a note of what was just agreed to.
    Type(Edit(11), QStringLiteral("123456"));
    m_prompts.SetNextYesNoAnswer(true);
    Action("ID_FILE_SAVE")->trigger();
    ASSERT_EQ(m_prompts.m_yesNoQuestions.size(), 2u);
    EXPECT_EQ(m_prompts.m_yesNoQuestions[1],
              QStringLiteral("Death Match Taunt 4 holds 9, Harm Taunt 2 holds 20000 and Unity "
                             "Taunt 4 holds 123456, which are no voice line's IDs. Save anyway?"));
    const std::string saved = ReadFile(Cfg());
    for (const char* line : {"\"TauntDM3\" \"9\"\r\n", "\"TauntHARM1\" \"20000\"\r\n",
                             "\"TauntHARM2\" \"10020\"\r\n", "\"TauntUnity3\" \"123456\"\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    EXPECT_FALSE(m_dlg->Session().IsModified());
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));

    // Saved as they are, they are asked about no more; one slot alone is asked about alone.
    Type(Edit(1), QStringLiteral("10020"));
    Action("ID_FILE_SAVE")->trigger();
    EXPECT_EQ(m_prompts.m_yesNoQuestions.size(), 2u);
    Type(Edit(1), QStringLiteral("99999"));
    m_prompts.SetNextYesNoAnswer(true);
    Action("ID_FILE_SAVE")->trigger();
    ASSERT_EQ(m_prompts.m_yesNoQuestions.size(), 3u);
    EXPECT_EQ(m_prompts.m_yesNoQuestions[2],
              QStringLiteral("Death Match Taunt 2 holds 99999, which is no voice line's ID. Save "
                             "anyway?"));
    EXPECT_NE(ReadFile(Cfg()).find("\"TauntDM1\" \"99999\"\r\n"), std::string::npos);
}

// Two questions follow each other here: whether to save, answered with Save, and whether to save
// the odd ID, answered with No. The second answer has to call off the leaving as well as the
// saving, or the edit would be lost with the window.
TEST_F(TauntDlgTest, LeavingWithSaveAsksOfAnIdOfNoVoiceLineAndNoStays) {
    Open(MakeGame());
    Type(Edit(0), QStringLiteral("99999"));
    const std::string before = ReadFile(Cfg());
    m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Save);
    m_prompts.SetNextYesNoAnswer(false);
    Action("ID_FILE_EXIT")->trigger();
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_prompts.m_yesNoQuestions.size(), 1u);
    EXPECT_EQ(ReadFile(Cfg()), before);
    EXPECT_TRUE(m_dlg->Session().IsModified());
}

TEST_F(TauntDlgTest, SaveThatWroteEverythingSaysSoInTheStatusLineWithoutABox) {
    Open(MakeGame());
    Click(Edit(1));
    Click(Button("IDC_SET_UNITY0"));
    const std::string before = ReadFile(Cfg());
    ASSERT_NE(StatusLine(), nullptr);
    ASSERT_TRUE(StatusLine()->isVisible());

    Action("ID_FILE_SAVE")->trigger();

    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
    // The expected file is the old one with a single line exchanged. Comparing the whole text also
    // catches line ends, order or other settings that a save might have disturbed.
    std::string expected = before;
    const std::string oldLine = "\"TauntUnity0\" \"" + std::to_string(m_game.m_aTaunts[8]) + "\"";
    expected.replace(expected.find(oldLine), oldLine.size(), "\"TauntUnity0\" \"10005\"");
    EXPECT_EQ(ReadFile(Cfg()), expected);

    // Its time over, the line is empty again.
    auto* timer = m_dlg->findChild<QTimer*>(QStringLiteral("statusTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // Fires the timer's signal by name instead of waiting for its time to pass. QTimer's timeout
    // is a private signal, which code outside the class cannot emit directly, but which the
    // meta-object system can invoke.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(StatusLine()->currentMessage().isEmpty());
}

TEST_F(TauntDlgTest, SaveWritesOnlyTheSlotsTypedInAndShowsTheFileAsItIsThen) {
    Open(MakeGame());
    // The game, exiting while the window is open, writes another Harm 1 and gamma.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string gameWrote =
        replaced(replaced(ReadFile(Cfg()), "\"TauntHARM0\" \"11000\"", "\"TauntHARM0\" \"10500\""),
                 "\"GammaLevel\" \"1.000000\"", "\"GammaLevel\" \"0.700000\"");
    std::ofstream(Cfg(), std::ios::binary) << gameWrote;
    Type(Edit(0), QStringLiteral("10020"));

    Action("ID_FILE_SAVE")->trigger();

    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
    // The expected text starts from what the game wrote, not from what the window read at its
    // start. A save that wrote all twelve slots from memory would put the old 11000 back over the
    // game's 10500 and fail here.
    EXPECT_EQ(ReadFile(Cfg()),
              replaced(gameWrote, "\"TauntDM0\" \"10000\"", "\"TauntDM0\" \"10020\""));
    // The window shows what the file holds now, and that is what it saved.
    EXPECT_EQ(Edit(4)->text(), QStringLiteral("10500"));
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntHARM0, "10500");
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("10020"));
    EXPECT_FALSE(m_dlg->Session().IsModified());
}

// Both obstacles are set up after a first save has worked, so that the old confirmation is on
// screen and has to disappear. Each failure must be told in one message of error severity, and
// must leave the edit pending and the file as it was.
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
        // The confirmation of a save before goes.
        Type(Edit(0), QStringLiteral("10020"));
        Action("ID_FILE_SAVE")->trigger();
        ASSERT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
        Click(Edit(1));
        Click(Button("IDC_SET_DM0"));
        c.damage(Cfg());
        const bool existed = fs::exists(Cfg());
        const std::string before = existed ? ReadFile(Cfg()) : std::string();

        Action("ID_FILE_SAVE")->trigger();

        ASSERT_EQ(m_prompts.m_messages.size(), 1u);
        EXPECT_NE(m_prompts.m_messages[0], QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
        EXPECT_EQ(m_prompts.m_messages[0].toStdString(), SaveErrorNow());
        EXPECT_FALSE(m_prompts.m_messages[0].isEmpty());
        // Not a notice: a read-only file is a failure.
        EXPECT_EQ(m_prompts.m_severities.back(), IPrompts::Severity::Error);
        EXPECT_TRUE(StatusLine()->currentMessage().isEmpty());
        // A save that cannot find the file must not create one. Its existence is compared with
        // what it was before, since the content can be compared only where there is a file.
        EXPECT_EQ(fs::exists(Cfg()), existed);
        if (existed) {
            EXPECT_EQ(ReadFile(Cfg()), before);
            // Gives the write permission back, because MakeGame writes the same path again for the
            // next case.
            fs::permissions(Cfg(), fs::perms::owner_all);
        }
        // Closed, so that the next case's window is offered no edits of this one.
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

// The game, exiting while the window is open, writes the file anew and
// pauses half-way: the save waits for the rest, and the window answers
// meanwhile, but starts no other save and does not close.
TEST_F(TauntDlgTest, SaveWaitingForTheGameToFinishTheFileKeepsTheWindowAnswering) {
    test::SteppedFileClock clock;
    m_pFileClock = &clock;
    Open(MakeGame());
    const std::string whole = ReadFile(Cfg());
    // The cut falls six characters after the start of "GammaLevel", counting its opening quote, so
    // the file ends with the torn key "Gamma. Everything after that point is missing, as it would
    // be if the game had stopped in the middle of writing.
    const std::string torn = whole.substr(0, whole.find("\"GammaLevel\"") + 6);
    clock.Write(Cfg(), torn);
    Type(Edit(0), QStringLiteral("10020"));

    bool answered = false;
    // Queued before the save begins, and run only when something handles events. Since trigger()
    // returns after the save is over, the callback can find the torn file only if the waiting save
    // keeps the event loop going; the flag shows that it ran at all.
    QTimer::singleShot(0, m_dlg.get(), [&] {
        answered = true;
        EXPECT_EQ(ReadFile(Cfg()), torn);
        // Tried while the first save is still waiting: a second one has to refuse with false, and
        // close() has to leave the window on screen. Only then is the rest of the file written,
        // which lets the waiting save finish.
        EXPECT_FALSE(m_dlg->OnFileSave());
        m_dlg->close();
        EXPECT_TRUE(m_dlg->isVisible());
        clock.Write(Cfg(), whole);
    });
    Action("ID_FILE_SAVE")->trigger();

    EXPECT_TRUE(answered);
    // At least one pause was taken, which shows that the save really waited for the file and did
    // not just happen to read it after it was complete.
    EXPECT_GT(clock.Pauses(), 0);
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
    std::string expected = whole;
    const std::string oldLine = "\"TauntDM0\" \"" + std::to_string(m_game.m_aTaunts[0]) + "\"";
    expected.replace(expected.find(oldLine), oldLine.size(), "\"TauntDM0\" \"10020\"");
    EXPECT_EQ(ReadFile(Cfg()), expected);
    // The Harm and Unity slots show the game's values, not the blanks of its half.
    EXPECT_EQ(Edit(4)->text().toStdString(), std::to_string(m_game.m_aTaunts[4]));
    EXPECT_EQ(Edit(11)->text().toStdString(), std::to_string(m_game.m_aTaunts[11]));
    EXPECT_TRUE(m_dlg->isVisible());
}

// What a signal runs before the program ends: File > Exit's clean-up, the
// private folder too, and nothing saved even with a slot changed.
TEST_F(TauntDlgTest, EndAtOnceStopsPlaybackRemovesTheFolderAndSavesNothing) {
    Open(MakeGame(3.0));
    const std::string before = ReadFile(Cfg());
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->Session().IsPlayerLoaded());
    // Copied as a string because the folder is to be looked for after EndAtOnce has removed it,
    // when the catalogue need not name it any more.
    const std::string folder = Catalog().TempFolder();
    ASSERT_TRUE(fs::is_directory(folder));
    // Leaves an unsaved edit on purpose. An ordinary close would ask about it, and with no answer
    // prepared that question would fail the test; so the test also proves that nothing is asked on
    // this way out.
    Click(Button("IDC_SET_HARM1"));

    m_dlg->EndAtOnce();

    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_TRUE(Catalog().TempFiles().empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(Cfg()), before);
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(TauntDlgTest, EveryWayOutStopsPlaybackAndRemovesTheTemporaryFile) {
    struct Case {
        const char* what;
        void (*close)(TauntDlgTest& t);
    };
    const Case cases[] = {
        {"close box", [](TauntDlgTest& t) { t.m_dlg->close(); }},
        {"File > Exit", [](TauntDlgTest& t) { t.Action("ID_FILE_EXIT")->trigger(); }},
        {"Ctrl+Q",
         [](TauntDlgTest& t) { QTest::keyClick(t.Edit(4), Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(MakeGame(3.0));
        // Puts the focus on a slot, where the Ctrl+Q case sends its key, and selects that slot's
        // voice, which the Play button then plays. Three seconds of sound leave time to close the
        // window while the voice is still loaded.
        Click(Edit(4));
        Click(Button("IDC_PLAY"));
        ASSERT_TRUE(m_dlg->Session().IsPlayerLoaded());
        ASSERT_TRUE(HasTempFiles());

        c.close(*this);

        // The window is only hidden by closing. The object lives until m_dlg is reset, so its
        // session and catalogue can still be asked whether playback was stopped and the files were
        // removed.
        EXPECT_FALSE(m_dlg->isVisible());
        EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
        EXPECT_FALSE(HasTempFiles());
        // Nothing was changed, so nothing was asked.
        EXPECT_TRUE(m_prompts.m_questions.empty());
        m_dlg.reset();
    }
}

// A main window, not a dialog: neither key is a way out, edits or none.
TEST_F(TauntDlgTest, EnterAndEscNeverCloseTheWindow) {
    struct Case {
        const char* what;
        void (*press)(TauntDlgTest& t);
    };
    const Case cases[] = {
        {"Enter in the voice field",
         [](TauntDlgTest& t) {
             t.Click(t.Field());
             QTest::keyClick(t.Focus(), Qt::Key_Return);
         }},
        {"keypad Enter in the voice field",
         [](TauntDlgTest& t) {
             t.Click(t.Field());
             QTest::keyClick(t.Focus(), Qt::Key_Enter, Qt::KeypadModifier);
         }},
        {"Enter in the subtitle",
         [](TauntDlgTest& t) {
             t.Click(t.VoiceText()->viewport());
             QTest::keyClick(t.VoiceText(), Qt::Key_Return);
         }},
        {"Esc in a slot", [](TauntDlgTest& t) { QTest::keyClick(t.Edit(4), Qt::Key_Escape); }},
        {"Esc in the subtitle",
         [](TauntDlgTest& t) {
             t.Click(t.VoiceText()->viewport());
             QTest::keyClick(t.VoiceText(), Qt::Key_Escape);
         }},
        {"Esc on a button",
         [](TauntDlgTest& t) {
             t.Button("IDC_STOP")->setFocus(Qt::TabFocusReason);
             QTest::keyClick(t.Button("IDC_STOP"), Qt::Key_Escape);
         }},
    };
    // With an edit pending, a key that tried to close the window would bring up the save question,
    // even if the window then stayed. Checking both states therefore covers an attempt to close as
    // well as a close that succeeds.
    for (const bool edited : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (edited ? ", with an edit" : ""));
            Open(MakeGame());
            if (edited) {
                Type(Edit(2), QStringLiteral("10001"));
            }
            c.press(*this);
            // Lets pending events run first, so that a close which was only scheduled by the key
            // would have happened before the window is looked at.
            QTest::qWait(0);
            EXPECT_TRUE(m_dlg->isVisible());
            EXPECT_TRUE(m_prompts.m_questions.empty());
            EXPECT_EQ(m_dlg->Session().IsModified(), edited);
            m_dlg->EndWindow();
            m_dlg.reset();
        }
    }
}

TEST_F(TauntDlgTest, EnterOnAFocusedButtonPressesItInsteadOfClosing) {
    Open(MakeGame());
    Click(Edit(1));  // selects 10005
    QPushButton* button = Button("IDC_SET_UNITY3");
    button->setFocus(Qt::TabFocusReason);

    QTest::keyClick(button, Qt::Key_Return);

    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntUnity3, "10005");
}

TEST_F(TauntDlgTest, TabFollowsTheGroupsLeftToRightAndInEachRowTheButtonThenItsField) {
    Open(MakeGame());
    ASSERT_EQ(Focus(), Edit(0));
    QStringList expected;
    for (const char* slot : {"DM0", "DM1", "DM2", "DM3", "HARM0", "HARM1", "HARM2", "HARM3",
                             "UNITY0", "UNITY1", "UNITY2", "UNITY3"}) {
        expected << QStringLiteral("IDC_SET_") + QLatin1StringView(slot)
                 << QStringLiteral("IDC_EDIT_") + QLatin1StringView(slot);
    }
    expected << QStringLiteral("IDC_VOICE_LIST") << QStringLiteral("IDC_VOICE_TEXT")
             << QStringLiteral("IDC_PLAY") << QStringLiteral("IDC_STOP")
             << QStringLiteral("IDC_SET_DM0") << QStringLiteral("IDC_EDIT_DM0");  // round again
    // From the first slot's field, where the window starts.
    expected.removeFirst();
    expected.removeFirst();
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QWidget* focus = Focus();
        // The voice list's field stands for the list.
        if (focus && focus->parentWidget() == m_dlg->VoiceList()) {
            focus = m_dlg->VoiceList();
        }
        visited << (focus ? focus->objectName() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    // The subtitle box is a text edit, which may take Tab as a character. None may have ended up
    // in it on the way through.
    EXPECT_EQ(VoiceText()->toPlainText().count(QLatin1Char('\t')), 0);
}

// The end of the voice is reported by the player while the event loop runs; nothing is clicked
// after Play. The emptied status label is the sign to wait for, and by then the player must have
// let go of its pipeline and the temporary file must be gone both from the list and from the disk.
TEST_F(TauntDlgTest, PlayedVoiceEndsByItselfAndItsFileGoes) {
    // Long enough that the checks right after Play come before its end on a slow machine.
    Open(MakeGame(1.0));
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);

    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_EQ(PlayStatus()->text(), QStringLiteral("Playing 10000"));
    EXPECT_TRUE(PlayStatus()->isVisible());
    ASSERT_EQ(Catalog().TempFiles().size(), 1u);
    // A copy, since the list it comes from is empty by the time the path is checked again at the
    // end.
    const std::string tempFile = Catalog().TempFiles()[0];
    EXPECT_TRUE(fs::exists(tempFile));
    EXPECT_EQ(fs::path(tempFile).filename(), "10000.wav");

    ASSERT_TRUE(test::WaitUntil([&] { return PlayStatus()->text().isEmpty(); }, kPlaybackTimeout))
        << "the voice did not end by itself";
    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
    // Out of a screen reader's way while empty (it would be named "Voice Locator").
    EXPECT_FALSE(PlayStatus()->isVisible());
    EXPECT_EQ(Player().GetInstance(), 0u);
    EXPECT_TRUE(Catalog().TempFiles().empty());
    EXPECT_FALSE(fs::exists(tempFile));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// The system's own sink where no server and no device answers: Play says so
// once, and shows no voice playing on a silent sink.
TEST_F(TauntDlgTest, PlayWithoutASoundOutputSaysSoAndPlaysNothing) {
    if (!test::NoSoundOutput::InProcess()) {
        GTEST_SKIP() << test::NoSoundOutput::kWhyNotInProcess;
    }
    const test::NoSoundOutput none;
    const test::ScopedSoundEnv env(none.Environment());
    Open(MakeGame(), CVoiceLineTable::BuiltIn(), "");
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(test::WaitUntil([&] { return !m_prompts.m_messages.empty(); }, kPlaybackTimeout));
    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_TRUE(m_prompts.m_messages[0].startsWith(
        QStringLiteral("No sound output was found, so the voice cannot be heard: ")))
        << m_prompts.m_messages[0].toStdString();
    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_TRUE(PlayStatus()->text().isEmpty());
    EXPECT_TRUE(Catalog().TempFiles().empty());
}

TEST_F(TauntDlgTest, StopDuringPlaybackEndsItAndRemovesTheFile) {
    Open(MakeGame(5.0));
    Click(Button("IDC_PLAY"));
    // Waits for sound that is really running and not just for a loaded player, so that Stop is
    // tested in the middle of playback. Five seconds of voice keep the end from coming by itself
    // before the click.
    ASSERT_TRUE(test::WaitUntil([&] { return Player().IsPlaying(); }, kPlaybackTimeout))
        << "the voice did not start playing";
    const std::string tempFile = Catalog().TempFiles().at(0);

    Click(Button("IDC_STOP"));

    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_FALSE(fs::exists(tempFile));
    EXPECT_TRUE(Catalog().TempFiles().empty());

    // Stop again with nothing playing changes nothing.
    Click(Button("IDC_STOP"));
    EXPECT_TRUE(m_prompts.m_messages.empty());

    // The same voice again writes its file again, under the same name.
    Click(Button("IDC_PLAY"));
    EXPECT_TRUE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_EQ(Catalog().TempFiles(), std::vector<std::string>{tempFile});
    EXPECT_TRUE(fs::exists(tempFile));
}

TEST_F(TauntDlgTest, PlayWhilePlayingReplacesTheVoiceAndIgnoresTheOldPipeline) {
    Open(MakeGame(5.0));
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(m_dlg->Session().IsPlayerLoaded());
    // Remembered to play the part of a late notice further down. A second Play makes a new
    // instance, and a notice carrying the old number has to be recognised as being about a voice
    // that is gone.
    const std::uintptr_t first = Player().GetInstance();

    Click(Edit(1));  // selects 10005
    Click(Button("IDC_PLAY"));

    ASSERT_TRUE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_NE(Player().GetInstance(), first);
    ASSERT_EQ(Catalog().TempFiles().size(), 1u);
    EXPECT_EQ(fs::path(Catalog().TempFiles()[0]).filename(), "10005.wav");
    EXPECT_FALSE(
        fs::exists(fs::path(Catalog().TempFiles()[0]).parent_path() / "10000.wav"));

    // A late notice of the released pipeline touches nothing.
    m_dlg->Playback().PostVoiceNotify(first);
    // The notice is delivered through the event queue. This hands it over immediately, so the
    // checks that follow see its effect; without it they would pass because nothing had arrived
    // yet.
    QCoreApplication::sendPostedEvents(&m_dlg->Playback(), QEvent::MetaCall);
    EXPECT_TRUE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_EQ(Catalog().TempFiles().size(), 1u);
}

TEST_F(TauntDlgTest, VoiceThatCannotBePlayedSaysSoAndItsFileGoesAtOnce) {
    const std::string folder = MakeGame();
    // Replaces the sample's archive by one with two entries, both named as WAV: the first starts
    // with the letters OggS and is no WAV file at all, the second has WAV headers with a damaged
    // field. The window must tell the two apart in its messages.
    RezWriter w;
    const RezWriter::DirId voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10000", "WAV", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A header no decoder may see (a system codec divides by its samples per block).
    const std::vector<std::uint8_t> damaged = DamagedWavHeaders().front().bytes;
    w.AddResource(voice, "10001", "WAV", {damaged.begin(), damaged.end()});
    ASSERT_TRUE(w.WriteFile((m_folder.path() / "Vantelle2.rez").string()));
    Open(folder);
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);

    // Told once each is known, and the window shows nothing playing.
    Click(Button("IDC_PLAY"));
    // Refusals may come after the click has been handled, so each is waited for. The second wait
    // is for more than one message, because the first is still in the list.
    ASSERT_TRUE(test::WaitUntil([&] { return !m_prompts.m_messages.empty(); }, kPlaybackTimeout));
    EXPECT_TRUE(PlayStatus()->text().isEmpty());
    m_dlg->VoiceList()->setCurrentIndex(1);
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10001);
    Click(Button("IDC_PLAY"));
    ASSERT_TRUE(test::WaitUntil([&] { return m_prompts.m_messages.size() > 1; }, kPlaybackTimeout));
    EXPECT_TRUE(PlayStatus()->text().isEmpty());

    EXPECT_EQ(m_prompts.m_messages,
              (std::vector<QString>{QStringLiteral("The voice '10000.wav' is not a WAV file."),
                                    QStringLiteral("Voice 10001 cannot be played: its sound data "
                                                   "is damaged (samples per block).")}));
    EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
    EXPECT_FALSE(HasTempFiles());
}

// Each way of having nothing to play has its own text. Having selected nothing is only a note to
// the user, while a missing voice or archive is an error. The archive is named as it is spelt on
// disk, which the third case checks with a name in capitals.
TEST_F(TauntDlgTest, PlayWithoutAnArchivedVoiceSaysSoAndLeavesThePlayer) {
    struct Case {
        const char* what;
        const char* archive;  // the archive's name on disk; none: removed
        int selection;        // list index; -1 is nothing selected
        const char* message;
        IPrompts::Severity severity;
    };
    const Case cases[] = {
        {"nothing selected", "Vantelle2.rez", -1, kNoVoiceSelectedMessage,
         IPrompts::Severity::Information},
        {"voice not in the archive", "Vantelle2.rez", 3, "Voice 10003 is not in Vantelle2.rez.",
         IPrompts::Severity::Error},
        {"voice not in the archive, spelt otherwise", "VANTELLE2.REZ", 3,
         "Voice 10003 is not in VANTELLE2.REZ.", IPrompts::Severity::Error},
        {"no archive", nullptr, 0, "The voice cannot be played: Vantelle2.rez could not be opened.",
         IPrompts::Severity::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeGame writes Vantelle2.rez again but does not know of the copy in capitals that a
        // case before may have left. With both in the folder it would be open which archive the
        // window loads.
        fs::remove(m_folder.path() / "VANTELLE2.REZ");  // an earlier case's
        const std::string folder = MakeGame();
        const fs::path rez = m_folder.path() / "Vantelle2.rez";
        if (c.archive == nullptr) {
            fs::remove(rez);
        } else {
            test::Respell(rez, m_folder.path() / c.archive);
        }
        m_prompts.m_messages.clear();
        Open(folder);
        m_prompts.m_messages.clear();  // the catalogue's own report of a missing archive
        m_dlg->VoiceList()->setCurrentIndex(c.selection);

        Click(Button("IDC_PLAY"));

        EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(m_prompts.m_severities.back(), c.severity);
        EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
        EXPECT_TRUE(Catalog().TempFiles().empty());
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, AboutBoxOpensFromTheMenuAndChangesNothing) {
    Open(MakeGame());
    Click(Edit(1));
    QStringList texts;
    QString description;
    QString versionLine;
    bool versionReached = false;
    bool found = false;
    // The callback has to be queued before the action is triggered: the About box is modal and
    // trigger() does not return until it is closed, so only something run by the box's own event
    // loop can examine and close it. Results go out through the captured variables and are judged
    // afterwards.
    QTimer::singleShot(0, m_dlg.get(), [&, this] {
        // Found as the window's child, so that a failed check still closes it.
        auto* box = m_dlg->findChild<QDialog*>(QStringLiteral("aboutBox"));
        // Should another window have come up instead of the About box, it is closed here. The test
        // can then go on to report that the box was not found, where it would otherwise hang in
        // trigger().
        if (box == nullptr) {
            test::CloseModalWindows();
            return;
        }
        found = true;
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About Jibeloom"));
        for (QLabel* label : box->findChildren<QLabel*>()) {
            texts << label->text();
        }
        // A screen reader hears the version with the box's title, and finds
        // its line among the box's, where Tab reaches it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        description = face->text(QAccessible::Description);
        if (auto* line = box->findChild<QLabel*>(QStringLiteral("aboutVersion"))) {
            QAccessibleInterface* lineFace = QAccessible::queryAccessibleInterface(line);
            versionLine = lineFace->text(QAccessible::Name);
            versionReached = face->indexOfChild(lineFace) >= 0 &&
                             (line->focusPolicy() & Qt::TabFocus) != 0;
        }
        // Esc is the tested way of closing the box. If it does not work, the failure is noted and
        // the box is rejected, so that the test ends in any case.
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible()) {
            ADD_FAILURE() << "Esc left the About box open";
            box->reject();
        }
    });

    // On the Help menu, no longer a command of its own on the bar.
    QAction* about = Action("ID_APP_ABOUT");
    EXPECT_TRUE(
        about->associatedObjects().contains(m_dlg->findChild<QMenu*>(QStringLiteral("menuHelp"))));
    EXPECT_FALSE(m_dlg->findChild<QMenuBar*>(QStringLiteral("menuBar"))->actions().contains(about));
    about->trigger();

    ASSERT_TRUE(found);
    const QString all = texts.join(QLatin1Char('\n'));
    // The one version of the program, as --version prints it.
    EXPECT_TRUE(texts.contains(QStringLiteral("Jibeloom " JIBELOOM_VERSION_TEXT)));
    EXPECT_EQ(description, QStringLiteral("Jibeloom " JIBELOOM_VERSION_TEXT));
    EXPECT_EQ(versionLine, QStringLiteral("Jibeloom " JIBELOOM_VERSION_TEXT));
    EXPECT_TRUE(versionReached);
    EXPECT_TRUE(all.contains(QLatin1StringView(kMakerName)));
    EXPECT_TRUE(all.contains(QLatin1StringView(kContactAddress)));
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10005);
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, std::to_string(m_game.m_aTaunts[1]));
}

TEST_F(TauntDlgTest, AboutBoxAddressesAreLinksThatOpenAndMayBeSelected) {
    // Takes over both kinds of address for as long as the test runs, so opening a link is recorded
    // instead of starting a browser or a mail program.
    const test::UrlRecorder desktop({QStringLiteral("https"), QStringLiteral("mailto")});
    CAboutDlg box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kWindowTimeoutMs));
    auto* notice = box.findChild<QLabel*>(QStringLiteral("aboutNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->textInteractionFlags(), Qt::TextBrowserInteraction);
    EXPECT_TRUE(notice->openExternalLinks());
    EXPECT_TRUE(notice->text().contains(QLatin1StringView(kMakerName)));

    // From the keyboard: Tab to each link in turn, Enter opens it.
    notice->setFocus(Qt::OtherFocusReason);
    // The first Tab moves to the first link of the label and the next one to the second, with
    // Return opening each. The two recorded addresses must come in that order, first the web page
    // and then the mail address.
    for (int link = 0; link < 2; ++link) {
        QTest::keyClick(notice, Qt::Key_Tab);
        QTest::keyClick(notice, Qt::Key_Return);
    }
    ASSERT_EQ(desktop.m_opened.size(), 2u);
    EXPECT_EQ(desktop.m_opened[0], QUrl(QStringLiteral("https://www.example.com/jibeloom")));
    EXPECT_EQ(desktop.m_opened[1], QUrl(QStringLiteral("mailto:jibeloom@example.com")));
}

TEST_F(TauntDlgTest, LayoutKeepsTheTemplateWhateverTheEntries) {
    // Voice lines as long as the game's longest (817 characters).
    std::string text;
    // A hundred entries of 817 letters each without a space, so that no line can be broken at a
    // word. The letter changes with the ID: 10000 leaves 16 when divided by 26, which gives a line
    // of q.
    for (int id = 10000; id < 10100; ++id) {
        text +=
            std::to_string(id) + "\t" + std::string(817, static_cast<char>('a' + id % 26)) + "\n";
    }
    const CVoiceLineTable table = CVoiceLineTable::FromText(text);
    Open(MakeGame(), table);

    // The list keeps its place: after its label, ending where the text box ends, above it.
    const QRect list = m_dlg->VoiceList()->geometry();
    const QRect voiceText = VoiceText()->geometry();
    // The list starts to the right of the text box because its label stands in front of it, and
    // shares the right edge. A list that took its width from its longest entry would move that
    // edge, or push the window wider.
    EXPECT_GT(list.left(), voiceText.left());
    EXPECT_EQ(list.right(), voiceText.right());
    EXPECT_LE(list.bottom(), voiceText.top());
    // The selected line is shown whole.
    EXPECT_EQ(VoiceText()->toPlainText().size(), 817);

    // Its popup may be wider than the box, but stays on the screen.
    m_dlg->VoiceList()->showPopup();
    QWidget* popup = m_dlg->VoiceList()->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->width(), m_dlg->screen()->availableGeometry().width());
    m_dlg->VoiceList()->hidePopup();

    // Each button stands left of its slot's edit, in the same row.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QRect edit = Edit(slot)->geometry();
        QString buttonName = Edit(slot)->objectName();
        buttonName.replace(QStringLiteral("IDC_EDIT_"), QStringLiteral("IDC_SET_"));
        const QRect button = m_dlg->findChild<QPushButton*>(buttonName)->geometry();
        // One pixel of difference is allowed for rounding, as a button and an edit of different
        // heights cannot always have the same middle. Name and place go together here: the button
        // is found by putting IDC_SET_ in the place of IDC_EDIT_.
        EXPECT_NEAR(button.center().y(), edit.center().y(), 1);
        EXPECT_LT(button.right(), edit.left());
    }
}

// Lines to search among; the sample archive holds 10000, 10001, 10002 and 10020.
const CVoiceLineTable& SearchTable() {
    // Static, so that it outlives every window that was opened with it. The literals are split
    // after \x9F because a hexadecimal escape takes in all hexadecimal digits that follow, and the
    // "e" after it would be read as one.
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
    // For "run", voices 10000 and 10010 have it as a whole word and come first; 10001 has it in
    // "running" and 10005 in "brunette" and "runs", so they follow. Within each part the order is
    // that of the IDs. Digits select directly and drop no list down, which is why those rows offer
    // nothing.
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
        // With nothing selected the ID is -1, the lookup finds no line, and the expected text
        // becomes empty. One comparison thus serves the cases with a hit and those without.
        const std::string line(SearchTable().Lookup(c.selected).value_or(""));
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
    // The search for "fools" offers 10000 and then 10010, with the first row as the current one.
    // Down goes to 10010, a second Down has nowhere to go, and Up returns to 10000. Esc is the odd
    // one out: it brings back 10005, the voice selected before the search.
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
        // Hiding the popup may take a moment, so it is waited for instead of being checked at
        // once. That the search is over must already hold before.
        ASSERT_TRUE(test::WaitUntil([&] { return !m_dlg->Finder()->IsPopupShown(); },
                                    std::chrono::milliseconds(kWindowTimeoutMs)))
            << "the list's popup stayed open";
        // The field shows the whole entry of the selection again.
        EXPECT_EQ(Field()->text(), m_dlg->VoiceList()->itemText(m_dlg->VoiceList()->currentIndex()));
        EXPECT_TRUE(m_dlg->isVisible());
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, WithoutTypingUpAndDownMoveTheSelectionOneEntry) {
    Open(MakeGame(), SearchTable());
    Click(Field());
    ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10000);
    QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10001);
    // From 10001 down to 10002 and up again to 10001. With no search running the arrow keys step
    // through the whole list, and no popup may appear on the way.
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
             // Row 2 of the four hits is 10001, the first one that has "run" only as part of a
             // word. Taking a row whose place differs from its place in the full list shows that
             // the popup's row is translated into the right voice.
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
        // Three seconds, so the voice is still loaded and named in the status when the checks are
        // made.
        Open(MakeGame(3.0), SearchTable());
        Type(Field(), QStringLiteral("run"));
        ASSERT_EQ(Offered(), (std::vector<int>{10000, 10010, 10001, 10005}));

        c.play(*this);

        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), c.voice);
        EXPECT_TRUE(m_dlg->Session().IsPlayerLoaded());
        EXPECT_EQ(PlayStatus()->text(), QStringLiteral("Playing %1").arg(c.voice));
        EXPECT_TRUE(m_prompts.m_messages.empty());
        EXPECT_TRUE(m_dlg->isVisible());
        m_dlg->EndWindow();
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

        EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntHARM0, c.slot);
        EXPECT_EQ(Edit(4)->text().toStdString(), c.slot);
        // Compared as a std::string, since comparing two char pointers would compare addresses and
        // not the text. These are the cases with no match: the slot keeps its 11000, the subtitle
        // is empty, and Play says that nothing is selected instead of playing the voice selected
        // earlier.
        if (std::string(c.slot) == "11000") {
            EXPECT_TRUE(VoiceText()->toPlainText().isEmpty());
            Click(Button("IDC_PLAY"));
            EXPECT_EQ(m_prompts.m_messages,
                      std::vector<QString>{QString::fromLatin1(kNoVoiceSelectedMessage)});
            EXPECT_FALSE(m_dlg->Session().IsPlayerLoaded());
        } else {
            // The field now shows the entry that the slot received.
            EXPECT_TRUE(Field()->text().startsWith(QLatin1StringView(c.slot)));
        }
        m_prompts.m_messages.clear();
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, EveryWayOutAsksAboutUnsavedTauntsAndKeepsThemUnlessTold) {
    struct Way {
        const char* what;
        void (*close)(TauntDlgTest& t);
    };
    const Way ways[] = {
        {"close box", [](TauntDlgTest& t) { t.m_dlg->close(); }},
        {"File > Exit", [](TauntDlgTest& t) { t.Action("ID_FILE_EXIT")->trigger(); }},
        {"Ctrl+Q",
         [](TauntDlgTest& t) { QTest::keyClick(t.Edit(1), Qt::Key_Q, Qt::ControlModifier); }},
    };
    const SaveChangesAnswer answers[] = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard,
                                         SaveChangesAnswer::Save};
    // Every way out is tried with every answer, and once more with an edit that was taken back.
    // ScriptedPrompts records a failure for a question without an answer, so a way out that asked
    // twice would be noticed as well as one that did not ask.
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
                      std::vector<QString>{QStringLiteral("Save the changes to your taunts?")});
            const bool stays = answer == SaveChangesAnswer::Cancel;
            EXPECT_EQ(m_dlg->isVisible(), stays);
            // The edit stays in the session whatever the answer is. Discard means that it does not
            // reach the file; it is not undone in the window that is about to go.
            EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "10020");
            const bool saved = ReadFile(Cfg()).find("\"TauntDM1\" \"10020\"") != std::string::npos;
            EXPECT_EQ(saved, answer == SaveChangesAnswer::Save);
            if (!saved) {
                EXPECT_EQ(ReadFile(Cfg()), before);
            }
            // Leaving needs no confirmation of the save.
            EXPECT_TRUE(m_prompts.m_messages.empty());
            // After Cancel the window is still open with its edit. It has to be ended without
            // another question before the next turn, as the answers prepared for this one are used
            // up.
            if (m_dlg->isVisible()) {
                m_dlg->EndWindow();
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
        // Typing the old value again makes the slot equal to what the file holds. Whether there is
        // something to save is judged by comparing values, not by whether a key was pressed.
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
    // Asked while the file is still read-only, so the comparison attempt fails for the same reason
    // as the window's save. The permissions are given back only at the very end.
    EXPECT_EQ(m_prompts.m_messages[0].toStdString(), SaveErrorNow());
    EXPECT_TRUE(m_dlg->Session().IsModified());
    fs::permissions(Cfg(), fs::perms::owner_all);
}

TEST_F(TauntDlgTest, EnterInASlotMovesOnToTheNextSlotPastItsButton) {
    Open(MakeGame());
    Type(Edit(1), QStringLiteral("10020"));
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(Focus(), Edit(2));
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "10020");
    // From a group's last slot into the next group; from the last slot to the voice.
    Click(Edit(3));
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(Focus(), Edit(4));
    // Slot 11 is the last of the twelve, so there is no further slot to go to and the voice list
    // is next. Either the combo box or its inner field may hold the focus there, and both are
    // accepted.
    Click(Edit(11));
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_TRUE(Focus() == m_dlg->VoiceList() || Focus() == Field());
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "10020");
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
        // Names a single taunt, next to a line that has nothing to do with taunts. After the
        // change of folder eleven slots must be empty; a value carried over from the old folder
        // would show up in one of them.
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
        // Only Cancel with an edit pending keeps the old folder. With nothing edited no question
        // is asked, so the answer given in the first row of the table is never queued and has no
        // influence.
        const bool moved = !(c.edited && c.answer == SaveChangesAnswer::Cancel);
        EXPECT_EQ(test::Slashed(m_dlg->Session().GameFolder()),
                  test::Slashed(moved ? other.str() + "/" : folder));
        EXPECT_EQ(test::Slashed(m_app.GetProfileString("Settings", "Location")),
                  test::Slashed(moved ? other.str() + "/" : folder));
        if (moved) {
            // Only what the new folder's file holds; no value of the old folder stays.
            EXPECT_EQ(Edit(0)->text(), QStringLiteral("10500"));
            for (std::size_t slot = 1; slot < kTauntSlotCount; ++slot) {
                EXPECT_TRUE(m_dlg->Session().Taunt(slot).empty()) << kTauntSlots[slot].name;
                EXPECT_TRUE(Edit(slot)->text().isEmpty()) << kTauntSlots[slot].name;
            }
            EXPECT_FALSE(m_dlg->Session().IsModified());
            EXPECT_TRUE(Catalog().HasVoice("10003.wav"));
            // A save now writes nothing of the old folder's into the new one.
            Action("ID_FILE_SAVE")->trigger();
            // Saving straight after the change must leave the new file as it is, byte for byte.
            // Eleven empty slots are in the window, and none of them may add a line or carry a
            // taunt over from the old folder.
            EXPECT_EQ(ReadFile(other.path() / "autoexec.cfg"), otherCfg);
        } else {
            EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM1, "10020");
            EXPECT_EQ(Edit(1)->text(), QStringLiteral("10020"));
            EXPECT_FALSE(Catalog().HasVoice("10003.wav"));
        }
        const bool savedOld = ReadFile(Cfg()).find("\"TauntDM1\" \"10020\"") != std::string::npos;
        EXPECT_EQ(savedOld, c.edited && c.answer == SaveChangesAnswer::Save);
        if (!savedOld) {
            EXPECT_EQ(ReadFile(Cfg()), before);
        }
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

// An emptied slot is not written to the file, and the message tells the user so by the caption
// seen on screen, not by the name used in the file. Afterwards the slot counts as dealt with, so
// leaving does not ask about it again.
TEST_F(TauntDlgTest, SaveSaysWhichSlotsItLeftAsTheyWereByTheirCaptions) {
    Open(MakeGame());
    const std::string before = ReadFile(Cfg());
    Type(Edit(3), QString());
    ASSERT_TRUE(m_dlg->Session().Taunts().m_strTauntDM3.empty());

    Action("ID_FILE_SAVE")->trigger();

    ASSERT_EQ(m_prompts.m_messages.size(), 1u);
    EXPECT_EQ(m_prompts.m_messages[0],
              QStringLiteral("Taunt Settings Applied to 'Vantelle'!") +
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
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(StatusLine()->currentMessage(), QStringLiteral("Taunt Settings Applied to 'Vantelle'!"));
    EXPECT_NE(ReadFile(Cfg()).find("\"TauntDM1\" \"10020\""), std::string::npos);
    EXPECT_FALSE(m_dlg->Session().IsModified());

    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Help}) {
        // A shortcut reaches only the active window; the window manager's part
        // of handing it back after the box before is done here.
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        bool opened = false;
        // Queued ahead of the key press for the same reason as in the test of the About box: the
        // key opens a modal box, and keyClick returns only after it is closed. Both keys are
        // tried, and the flag is set anew for each.
        QTimer::singleShot(0, m_dlg.get(), [this, &opened] {
            auto* box = m_dlg->findChild<QDialog*>(QStringLiteral("aboutBox"));
            opened = box != nullptr && box->isVisible();
            if (box != nullptr) {
                box->reject();
            }
            test::CloseModalWindows();
        });
        QTest::keyClick(Edit(1), key);
        EXPECT_TRUE(opened) << key;
    }
}

TEST_F(TauntDlgTest, LargerWindowIsSharedByTheGroupsAndGivenToTheVoiceList) {
    Open(MakeGame());
    // It opens at its default size, which it may leave for a larger one.
    const QSize start = m_dlg->size();
    EXPECT_GE(start.width(), m_dlg->minimumWidth());
    EXPECT_GE(start.height(), m_dlg->minimumHeight());
    EXPECT_GT(m_dlg->maximumWidth(), start.width() + 1000);
    EXPECT_GT(m_dlg->maximumHeight(), start.height() + 1000);

    const auto group = [this](int i) {
        return m_dlg->findChild<QGroupBox*>(QStringLiteral("slotGroup%1").arg(i));
    };
    QWidget* locator = m_dlg->findChild<QGroupBox*>(QStringLiteral("voiceLocator"));
    ASSERT_TRUE(group(0) && group(1) && group(2) && locator);
    const QRect list = m_dlg->VoiceList()->geometry();
    const QRect text = VoiceText()->geometry();
    const int rows = m_dlg->VoiceList()->maxVisibleItems();
    const int groupHeight = group(0)->height();

    const int dx = 600;
    const int dy = 400;
    // The window grows by 600 by 400 pixels, and the checks that follow account for where these
    // go. All positions to compare with were taken before, at the default size.
    ASSERT_TRUE(ResizeTo(start + QSize(dx, dy)));

    // The groups take the width between them, alike, and keep their height.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(group(i)->width(), group(0)->width(), 1);
        EXPECT_EQ(group(i)->height(), groupHeight);
        // Slots 0, 4 and 8 are the first of each group. Its field must take at least half of the
        // group's width, so that the added space goes to the fields and not into gaps beside them.
        EXPECT_GE(Edit(4 * i)->width(), group(i)->width() / 2);
    }
    EXPECT_GT(group(2)->geometry().right(), m_dlg->width() * 9 / 10);
    // The voice's field takes the width, the subtitle keeps the height its text needs,
    // and the dropped-down list the rest.
    EXPECT_EQ(m_dlg->VoiceList()->geometry(), list.adjusted(0, 0, dx, 0));
    EXPECT_EQ(VoiceText()->geometry().size(), text.size() + QSize(dx, 0));
    EXPECT_GT(m_dlg->VoiceList()->maxVisibleItems(), rows + 5);
    // Play and Stop stay below the text, in the middle.
    const QRect play = Button("IDC_PLAY")->geometry();
    const QRect stop = Button("IDC_STOP")->geometry();
    EXPECT_GT(play.top(), VoiceText()->geometry().bottom());
    // Positions of the buttons are relative to the box around them, so the middle between Play's
    // left and Stop's right edge is compared with half of that box's width. Two pixels are allowed
    // for rounding.
    EXPECT_NEAR((play.left() + stop.right()) / 2, locator->width() / 2, 2);

    // Never smaller than its controls need.
    ASSERT_TRUE(ResizeTo(QSize(100, 100)));
    EXPECT_EQ(m_dlg->size(), m_dlg->minimumSize());
    EXPECT_GE(m_dlg->width(), m_dlg->minimumSizeHint().width());
}

TEST_F(TauntDlgTest, WindowComesBackWhereItWasAndOntoAScreen) {
    MakeGame();
    Open(m_folder.str() + "/");
    const QRect screen = m_dlg->screen()->availableGeometry();
    const QSize smallest = m_dlg->minimumSize();
    // A little larger than the minimum, so that a window which came back at its smallest size,
    // having lost the stored one, would not pass.
    const QSize size = smallest + QSize(60, 40);
#ifdef _WIN32
    if (size.width() > screen.width() || size.height() > screen.height()) {
        GTEST_SKIP() << "the window (" << size.width() << "x" << size.height()
                     << ") does not fit the offscreen screen under Wine's fonts";
    }
#endif
    ASSERT_LE(size.width(), screen.width());
    ASSERT_LE(size.height(), screen.height());
    struct Case {
        const char* what;
        const char* stored;  // by hand; null: as the window left it at `left`
        QPoint left;
        QRect expected;
    };
    // The expected place for a window whose stored position is on no screen: it keeps its stored
    // size and is put into the middle of the available area.
    const QRect centred = [&] {
        QRect r(QPoint(), size);
        r.moveCenter(screen.center());
        return r;
    }();
    const std::string offScreen = QStringLiteral("%1 %2 %3 %4")
                                      .arg(screen.right() + 2000)
                                      .arg(screen.bottom() + 2000)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .toStdString();
    const Case cases[] = {
        {"where it was closed", nullptr, screen.topLeft() + QPoint(20, 30),
         QRect(screen.topLeft() + QPoint(20, 30), size)},
        {"a place off every screen: on the primary one", offScreen.c_str(), {}, centred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each turn works on the window that the turn before opened. In the first, the window is
        // moved and ended, which stores its place; the wait makes sure that the new geometry has
        // arrived before it is stored.
        if (c.stored == nullptr) {
            m_dlg->setGeometry(QRect(c.left, size));
            ASSERT_TRUE(WaitUntil([&] { return m_dlg->geometry() == QRect(c.left, size); }));
            m_dlg->EndWindow();
        } else {
            // The window is ended before the place is written by hand. In the other order, ending
            // it would store its own place over the prepared one, and the case would test the
            // wrong value.
            m_dlg->EndWindow();
            ASSERT_TRUE(m_app.WriteProfileString(kWindowSection, kGeometryEntry, c.stored));
        }
        m_dlg.reset();

        Open(m_folder.str() + "/");
        EXPECT_EQ(m_dlg->geometry(), c.expected);
    }
}

TEST_F(TauntDlgTest, TauntButtonsPlayAndStopSayWhatTheyDo) {
    Open(MakeGame());
    std::vector<std::pair<std::string, QString>> expected;
    const std::pair<const char*, const char*> groups[] = {
        {"DM", "Death Match"}, {"HARM", "Harm"}, {"UNITY", "Unity"}};
    for (const auto& [name, caption] : groups) {
        for (int row = 1; row <= 4; ++row) {
            // The object names count the rows from zero and the captions from one: IDC_SET_HARM2
            // has to say "Set Harm Taunt 3 to the selected voice".
            expected.emplace_back(std::string("IDC_SET_") + name + std::to_string(row - 1),
                                  QStringLiteral("Set %1 Taunt %2 to the selected voice")
                                      .arg(QLatin1StringView(caption))
                                      .arg(row));
        }
    }
    expected.emplace_back("IDC_PLAY", QStringLiteral("Play the selected voice"));
    expected.emplace_back("IDC_STOP", QStringLiteral("Stop the voice that is playing"));
    for (const auto& [name, tip] : expected) {
        SCOPED_TRACE(name);
        QPushButton* button = Button(name.c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), tip);
        // A screen reader reads it as the button's description.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Description), tip);
    }
}

TEST_F(TauntDlgTest, ScreenReaderNamesEveryControlTheKeyboardReaches) {
    Open(MakeGame());
    // The names a screen reader says, where the control itself shows none.
    const std::map<QString, QString> named = {
        {QStringLiteral("IDC_EDIT_DM0"), QStringLiteral("Death Match Taunt 1")},
        {QStringLiteral("IDC_EDIT_DM3"), QStringLiteral("Death Match Taunt 4")},
        {QStringLiteral("IDC_EDIT_HARM1"), QStringLiteral("Harm Taunt 2")},
        {QStringLiteral("IDC_EDIT_UNITY2"), QStringLiteral("Unity Taunt 3")},
        {QStringLiteral("voiceField"), QStringLiteral("Voice")},
        {QStringLiteral("IDC_VOICE_TEXT"), QStringLiteral("Subtitle")},
        {QStringLiteral("IDC_SET_HARM0"), QStringLiteral("Set Harm Taunt 1")},
        {QStringLiteral("IDC_SET_UNITY3"), QStringLiteral("Set Unity Taunt 4")},
        {QStringLiteral("IDC_PLAY"), QStringLiteral("Play")},
    };
    // Gives the role a control of this kind should have for a screen reader. NoRole stands for a
    // kind that the test does not know, so a new sort of control in the window fails the check
    // below until it is added here.
    const auto roleOf = [](QWidget* widget) {
        if (qobject_cast<QPushButton*>(widget))
            return QAccessible::PushButton;
        if (qobject_cast<QComboBox*>(widget))
            return QAccessible::ComboBox;
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
            return QAccessible::EditableText;
        }
        return QAccessible::NoRole;
    };
    std::set<QString> slotNames;
    int walked = 0;
    for (QWidget* widget : m_dlg->findChildren<QWidget*>()) {
        // Leaves out what Tab does not reach: widgets in windows of their own such as popups,
        // hidden ones, and those without Tab in their focus policy. isVisibleTo asks whether a
        // widget would be shown along with the window, whatever is on screen at the moment.
        if (widget->window() != m_dlg.get() || !widget->isVisibleTo(m_dlg.get()) ||
            (widget->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        ++walked;
        const std::string id = widget->objectName().toStdString();
        SCOPED_TRACE(id.empty() ? widget->metaObject()->className() : id);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        const QString name = face->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(roleOf(widget), QAccessible::NoRole);
        EXPECT_EQ(face->role(), roleOf(widget));
        // Only a selection of controls is listed with an expected name. For the others it is
        // enough here that they have a name, and that slots and buttons do not share one.
        if (const auto it = named.find(widget->objectName()); it != named.end()) {
            EXPECT_EQ(name, it->second);
        }
        if (widget == m_dlg->VoiceList()) {
            // Where a combo box's name is its text (Linux), a screen reader names
            // it by the label that labels it; elsewhere by its own name.
            EXPECT_EQ(widget->accessibleName(), QStringLiteral("Voice"));
            QStringList labels;
            for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
                labels << label->text(QAccessible::Name);
            }
            EXPECT_EQ(labels.value(0), QStringLiteral("Voice"));
        }
        // Each slot's field and its button have names of their own, none shared.
        if (widget->property(kSlotProperty).isValid() || qobject_cast<QPushButton*>(widget)) {
            // The set refuses a name it already holds, so a second control with the same name
            // fails here. An edit and its button must differ too: "Harm Taunt 1" against "Set Harm
            // Taunt 1".
            EXPECT_TRUE(slotNames.insert(name).second) << name.toStdString();
        }
    }
    // Twelve slots and twelve Taunt buttons, and Play and Stop.
    EXPECT_EQ(slotNames.size(), 2 * kTauntSlotCount + 2);
    // The 26 names counted above plus the voice list and the subtitle box make 28, the same number
    // of stops as the Tab round has. The lower bound keeps the loop from passing because it
    // skipped everything.
    EXPECT_GE(walked, 28);
}

// The voice field's key reaches the field from anywhere, in each language,
// and changes no selection on the way.
TEST_F(TauntDlgTest, VoiceFieldsMnemonicPutsTheFocusInTheFieldInEveryLanguage) {
    struct Case {
        const char* locale;
        Qt::Key key;
    };
    for (const Case& c : {Case{"en_US", Qt::Key_V}, Case{"de_DE", Qt::Key_Z},
                          Case{"fr_FR", Qt::Key_R}}) {
        SCOPED_TRACE(c.locale);
        // Has to exist before the window is opened, since the letter belongs to the translated
        // label: V, Z and R for the three languages. It lives to the end of the turn, longer than
        // the window, which is reset just before.
        const CTranslations translations{QLocale(QString::fromLatin1(c.locale))};
        Open(MakeGame());
        const auto from = std::vector<std::pair<const char*, QWidget*>>{
            {"a slot", Edit(5)},
            {"a Taunt button", Button("IDC_SET_UNITY3")},
            {"the subtitle", VoiceText()},
            {"Stop", Button("IDC_STOP")},
            {"the field itself", m_dlg->VoiceList()},
        };
        for (const auto& [what, start] : from) {
            SCOPED_TRACE(what);
            start->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(Focus(), start);
            // Read after the start control has got the focus, because focusing a slot selects that
            // slot's voice. What must not change is the selection from there to the field.
            const int selected = m_dlg->GetSelectedVoiceId();
            QTest::keyClick(Focus(), c.key, Qt::AltModifier);
            EXPECT_EQ(Focus(), m_dlg->VoiceList());
            EXPECT_EQ(m_dlg->GetSelectedVoiceId(), selected);
        }
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

// From a voice chosen in the field to any Taunt button, the README's ways pass
// no slot's field, whose focus would select that slot's voice instead.
TEST_F(TauntDlgTest, KeyboardWaysToATauntButtonKeepTheChosenVoice) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* what;
        std::vector<Step> keys;
        const char* button;  // where they end
    };
    // For the arrows, the way goes from DM0 right to HARM0 and UNITY0, down to UNITY1 and UNITY2,
    // left to HARM2 and up to HARM1. Pressing Alt with the same digit again goes to the same row
    // in the next group, so Alt+4 twice ends on HARM3.
    const Case cases[] = {
        {"Alt+1", {{Qt::Key_1, Qt::AltModifier}}, "IDC_SET_DM0"},
        {"Alt+4 twice", {{Qt::Key_4, Qt::AltModifier}, {Qt::Key_4, Qt::AltModifier}},
         "IDC_SET_HARM3"},
        {"Alt+3 three times",
         {{Qt::Key_3, Qt::AltModifier}, {Qt::Key_3, Qt::AltModifier}, {Qt::Key_3, Qt::AltModifier}},
         "IDC_SET_UNITY2"},
        {"Alt+1 and arrows",
         {{Qt::Key_1, Qt::AltModifier},
          {Qt::Key_Right, Qt::NoModifier},
          {Qt::Key_Right, Qt::NoModifier},
          {Qt::Key_Down, Qt::NoModifier},
          {Qt::Key_Down, Qt::NoModifier},
          {Qt::Key_Left, Qt::NoModifier},
          {Qt::Key_Up, Qt::NoModifier}},
         "IDC_SET_HARM1"},
        {"Alt+4 and Down at the last row",
         {{Qt::Key_4, Qt::AltModifier}, {Qt::Key_Down, Qt::NoModifier}}, "IDC_SET_DM3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(MakeGame());
        Type(Field(), QStringLiteral("10020"));
        ASSERT_EQ(m_dlg->GetSelectedVoiceId(), 10020);
        for (const Step& step : c.keys) {
            QTest::keyClick(Focus(), step.key, step.modifiers);
            // Checked after every single key and not only at the end. If one step landed in a
            // slot's field, its voice would replace the chosen 10020, and the button would then
            // set the wrong one.
            EXPECT_EQ(qobject_cast<QPushButton*>(Focus()) != nullptr, true)
                << Focus()->objectName().toStdString();
            EXPECT_EQ(m_dlg->GetSelectedVoiceId(), 10020);
        }
        ASSERT_EQ(Focus(), Button(c.button));
        QTest::keyClick(Focus(), Qt::Key_Space);
        const QLineEdit* slot = Focus()->parentWidget()->findChild<QLineEdit*>(
            QString::fromLatin1(c.button).replace(QStringLiteral("IDC_SET_"),
                                                  QStringLiteral("IDC_EDIT_")));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->text(), QStringLiteral("10020"));
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, MnemonicsOpenTheMenusAndReachEveryButton) {
    Open(MakeGame(3.0));
    // The menus: Alt and the underlined letter opens each.
    for (const auto& [key, name] :
         {std::pair{Qt::Key_F, "menuFile"}, std::pair{Qt::Key_H, "menuHelp"}}) {
        SCOPED_TRACE(name);
        auto* menu = m_dlg->findChild<QMenu*>(QLatin1StringView(name));
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(Focus(), key, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
        // Each item has a letter of its own there.
        QSet<QChar> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            // The character after the ampersand is the letter underlined in the menu. Letters are
            // compared in lower case, as Alt does not tell the two apart, and two items sharing
            // one would make the key ambiguous.
            const qsizetype at = action->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << action->text().toStdString();
            EXPECT_FALSE(letters.contains(action->text().at(at + 1).toLower()));
            letters.insert(action->text().at(at + 1).toLower());
        }
        menu->hide();
        // A menu takes the keyboard while it is open. The window must be active again before the
        // next Alt key is sent, or the key would not arrive there.
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get(), kWindowTimeoutMs));
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    // Alt+1 goes to the first row's buttons, group by group, and presses none of them.
    const std::string before = m_dlg->Session().Taunts().m_strTauntHARM0;
    // Going on from the last group returns to the first, hence DM0 at both ends. With three
    // buttons sharing the digit the key only moves the focus; pressing one would have changed a
    // slot, which the two checks after the loop rule out.
    for (const char* name : {"IDC_SET_DM0", "IDC_SET_HARM0", "IDC_SET_UNITY0", "IDC_SET_DM0"}) {
        QTest::keyClick(Focus(), Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(Focus(), Button(name)) << name;
    }
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntHARM0, before);
    EXPECT_FALSE(m_dlg->Session().IsModified());

    // Play and Stop are pressed by theirs.
    QTest::keyClick(Focus(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([this] { return m_dlg->Session().IsPlayerLoaded(); }));
    QTest::keyClick(Focus(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([this] { return !m_dlg->Session().IsPlayerLoaded(); }));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(TauntDlgTest, EscInTheVoiceFieldClosesItsListAndNeverTheWindow) {
    struct Case {
        const char* what;
        void (*start)(TauntDlgTest& t);
    };
    const Case cases[] = {
        {"a search's list",
         [](TauntDlgTest& t) {
             t.Type(t.Field(), QStringLiteral("fools"));
             EXPECT_TRUE(t.m_dlg->Finder()->IsPopupShown());
         }},
        {"digits typed, no list",
         [](TauntDlgTest& t) { t.Type(t.Field(), QStringLiteral("1002")); }},
        {"the dropped-down list",
         [](TauntDlgTest& t) {
             t.Click(t.Field());
             QTest::keyClick(t.Focus(), Qt::Key_Down, Qt::AltModifier);
             EXPECT_TRUE(t.WaitUntil([&t] { return t.m_dlg->VoiceList()->view()->isVisible(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts.m_questions.clear();
        Open(MakeGame(), SearchTable());
        // An unsaved edit: closing would ask.
        Type(Edit(1), QStringLiteral("10020"));
        Click(Edit(0));
        const QString entry = m_dlg->VoiceList()->currentText();
        const int selected = m_dlg->GetSelectedVoiceId();
        c.start(*this);

        QWidget* list = m_dlg->VoiceList()->view();
        // The dropped-down list is a window of its own that gets the keys while it is open, so Esc
        // goes to it if it is visible. In the other cases the key goes to whatever has the focus.
        QTest::keyClick(list->isVisible() ? list : Focus(), Qt::Key_Escape);
        EXPECT_TRUE(
            WaitUntil([&] { return !list->isVisible() && !m_dlg->Finder()->IsPopupShown(); }));
        // Two more presses than there is anything to close. They must not be passed on to the
        // window: with the unsaved edit from above, a close would ask, and the question would be
        // recorded.
        QTest::keyClick(Focus(), Qt::Key_Escape);
        QTest::keyClick(Focus(), Qt::Key_Escape);

        EXPECT_TRUE(m_dlg->isVisible());
        EXPECT_TRUE(m_prompts.m_questions.empty());
        EXPECT_EQ(m_dlg->GetSelectedVoiceId(), selected);
        EXPECT_EQ(Field()->text(), entry);
        m_dlg->EndWindow();
        m_dlg.reset();
    }
}

TEST_F(TauntDlgTest, CtrlZInASlotTakesBackWhatItsButtonSet) {
    Open(MakeGame());
    const QString before = Edit(0)->text();
    Click(Edit(1));  // selects 10005
    Click(Button("IDC_SET_DM0"));
    ASSERT_EQ(Edit(0)->text(), QStringLiteral("10005"));

    Click(Edit(0));
    // The button's value went into the edit's undo history, so one Ctrl+Z brings back what was
    // there before. The session has to follow the edit, and as the slot again equals the file,
    // neither the session nor the title may report a change.
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit(0)->text(), before);
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM0, before.toStdString());
    EXPECT_FALSE(m_dlg->Session().IsModified());
    EXPECT_FALSE(m_dlg->isWindowModified());

    // And the redo key puts it back.
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_dlg->Session().Taunts().m_strTauntDM0, "10005");
    EXPECT_TRUE(m_dlg->isWindowModified());
}

TEST_F(TauntDlgTest, TitleMarksUnsavedEditsAfterEveryChange) {
    struct Step {
        const char* what;
        void (*act)(TauntDlgTest& t);
        bool modified;
    };
    // The steps run in this order on one window, each going on from the state the last one left.
    // Moving or removing one changes what the later ones start with: "typed there", for instance,
    // happens in the second folder, and its edit is what the last step saves.
    const Step steps[] = {
        {"start", [](TauntDlgTest&) {}, false},
        {"typed", [](TauntDlgTest& t) { t.Type(t.Edit(1), QStringLiteral("10020")); }, true},
        {"typed back",
         [](TauntDlgTest& t) { t.Type(t.Edit(1), QString::number(t.m_game.m_aTaunts[1])); }, false},
        {"a button", [](TauntDlgTest& t) { t.Click(t.Button("IDC_SET_HARM0")); }, true},
        {"saved", [](TauntDlgTest& t) { t.Action("ID_FILE_SAVE")->trigger(); }, false},
        {"typed again", [](TauntDlgTest& t) { t.Type(t.Edit(2), QStringLiteral("10001")); }, true},
        {"discarded for another folder",
         [](TauntDlgTest& t) {
             t.m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Discard);
             t.m_prompts.SetNextFolderAnswer(t.m_other.str());
             t.Action("ID_FILE_PREFERENCES")->trigger();
         },
         false},
        {"typed there", [](TauntDlgTest& t) { t.Type(t.Edit(3), QStringLiteral("10002")); }, true},
        {"saved on the way to another folder",
         [](TauntDlgTest& t) {
             t.m_prompts.SetNextSaveAnswer(SaveChangesAnswer::Save);
             t.m_prompts.SetNextFolderAnswer(t.m_folder.str());
             t.Action("ID_FILE_PREFERENCES")->trigger();
         },
         false},
    };
    Open(MakeGame());
    std::string error;
    // The second game has to be on disk before the steps start, since one of them changes to its
    // folder and the last one changes back.
    ASSERT_TRUE(CSampleGame().Write(m_other.str(), error)) << error;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        // Three places are compared with the same expectation after every step: the session, Qt's
        // modified flag, and the title that the platform window really carries, where the asterisk
        // appears. A change that reached the session without updating the title would be caught at
        // the step where it happens.
        EXPECT_EQ(m_dlg->Session().IsModified(), step.modified);
        EXPECT_EQ(m_dlg->isWindowModified(), step.modified);
        // What the desktop's title bar shows.
        EXPECT_EQ(m_dlg->windowHandle()->title(),
                  step.modified ? QStringLiteral("Jibeloom*") : QStringLiteral("Jibeloom"));
    }
}

}  // namespace
}  // namespace jibeloom
