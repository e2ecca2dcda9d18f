// The real message boxes, shown and closed, and the dialog-unit conversion.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <optional>

#include <functional>
#include <string>

#include "app/FolderPickerBase.h"
#include "app/GameInstall.h"
#include "front/Translations.h"
#include "support/TempDir.h"
#include "ui/DialogUnits.h"
#include "ui/PreferencesDlg.h"
#include "ui/ModalWindows.h"
#include "ui/QtTestApp.h"
#include "ui/TauntDlg.h"
#include "ui/WidgetPrompts.h"

namespace jibeloom {
namespace {

// The first start's message as the window shows it, on two lines.
QString FirstRunText() {
    // The severity test spells this text out a second time, so a change of wording here has to be
    // made there too.
    return QStringLiteral(
        "You're running Jibeloom for the First Time.\nPlease locate your Vantelle Folder: the "
        "folder that holds autoexec.cfg and Vantelle2.rez.");
}

// The window's own dialogs run modally: Preferences blocks until it is
// answered, and gives the installation picked.
TEST(WidgetPromptsTest, RunsTheWindowsDialogsModally) {
    // Qt cannot construct a widget before the QApplication exists, so this comes ahead of the
    // dialog.
    test::EnsureQApplication();
    const test::TempDir game;
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before the dialog is built. With it in place the folder must be taken without a
    // question.
    std::ofstream(game.path() / "autoexec.cfg") << "\"TauntDM0\" \"10000\"\n";
    // Being asked is itself the failure. ADD_FAILURE is used since the fatal ASSERT macros need a
    // function that returns void; Tell is let through in silence.
    struct NoQuestion : IYesNoQuestion {
        bool Ask(const CMessage&) override {
            ADD_FAILURE() << "a folder with the game was asked about";
            return false;
        }
        void Tell(const CMessage&) override {}
    } noQuestion;
    CGameInstallSource source;
    source.kind = CGameInstallSource::Kind::Registry;
    source.registryBits = 32;
    // The callback gives no folder, so the one checked at the end has to come from the single row
    // listed.
    CPreferencesDlg dialog(nullptr, {}, {{game.str(), source}},
                           [](QWidget*) { return std::optional<std::string>(); }, noQuestion);
    bool modal = false;
    QString row;
    // A zero timer fires only when an event loop runs, and the first to run is the one inside
    // RunDialog. It must be queued beforehand, as that call blocks, and the locals it captures by
    // reference are read once the call has returned.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() == &dialog) {
            modal = true;
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("installList"));
            row = list->topLevelItem(0)->text(1);
            // The row is made current before the click, since the button takes the installation
            // picked in the list.
            list->setCurrentItem(list->topLevelItem(0));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("useButton")),
                              Qt::LeftButton);
        }
        // Does nothing if the click has closed the dialog. Otherwise it rejects it, and the test
        // fails on the result of RunDialog instead of hanging.
        test::CloseModalWindows();
    });
    CWidgetPrompts prompts;
    EXPECT_EQ(prompts.RunDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(modal);
    EXPECT_EQ(row, QStringLiteral("Windows registry, 32-bit view"));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(dialog.Chosen());
    // The folder went in as str() gives it and must come out with a separator added: /tmp/a would
    // become /tmp/a/ on Linux.
    EXPECT_EQ(*dialog.Chosen(), game.str() + std::string(1, std::filesystem::path::preferred_separator));
}

// Each box says how serious it is by its icon beside the text; the title bar
// carries the program's.
TEST(WidgetPromptsTest, ShowsAnOkOnlyBoxWithTheIconOfItsSeverityAndReturnsWhenClosed) {
    test::EnsureQApplication();
    const struct {
        IPrompts::Severity severity;
        QMessageBox::Icon icon;
    } cases[] = {
        {IPrompts::Severity::Information, QMessageBox::Information},
        {IPrompts::Severity::Warning, QMessageBox::Warning},
        {IPrompts::Severity::Error, QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        // The trace names a case by Qt's number for the icon: 1 for Information, 2 for Warning, 3
        // for Critical.
        SCOPED_TRACE(static_cast<int>(c.icon));
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        qsizetype buttonCount = 0;
        // NoIcon is not expected by any case, so a box that was never examined cannot pass for a
        // right one.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool pictured = false;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                title = box->windowTitle();
                text = box->text();
                buttons = box->standardButtons();
                // Counted apart from standardButtons(), which leaves out a button added with a
                // text of its own.
                buttonCount = box->buttons().size();
                icon = box->icon();
                // Two different icons: the pixmap stands beside the text, the window icon belongs
                // to the title bar.
                pictured = !box->iconPixmap().isNull() && !box->windowIcon().isNull();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
            test::CloseModalWindows();
        });

        CWidgetPrompts prompts;
        prompts.ShowMessage(nullptr, FirstRunText(), c.severity);

        // Fatal, because without a box the values below are only their initial ones.
        ASSERT_TRUE(shown);
        EXPECT_EQ(title, QStringLiteral("Jibeloom"));
        // The two sentences stand on two lines, with no stray carriage return.
        EXPECT_EQ(text, QStringLiteral("You're running Jibeloom for the First Time.\n"
                                       "Please locate your Vantelle Folder: the folder that holds "
                                       "autoexec.cfg and Vantelle2.rez."));
        EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(buttonCount, 1);
        EXPECT_EQ(icon, c.icon);
        EXPECT_TRUE(pictured);
    }
}

// The question on the way out: its three buttons, Save the default, Esc
// Cancel, a warning's icon; each way of closing it gives its answer.
TEST(WidgetPromptsTest, SaveChangesBoxOffersSaveDiscardCancelAndGivesTheAnswerChosen) {
    test::EnsureQApplication();
    // One way of closing the box: `close` is handed the open box and acts on it as a user would,
    // and `expected` is what AskSaveChanges must then return.
    struct Case {
        std::string what;
        std::function<void(QMessageBox&)> close;
        SaveChangesAnswer expected;
    };
    // Makes the `close` step for a button: click(QMessageBox::Save) returns a function that looks
    // up Save in whichever box it is given later. The button is captured by value, since the
    // parameter is gone by the time the function runs.
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) {
            QTest::mouseClick(box.button(button), Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"Save", click(QMessageBox::Save), SaveChangesAnswer::Save},
        {"Discard", click(QMessageBox::Discard), SaveChangesAnswer::Discard},
        {"Cancel", click(QMessageBox::Cancel), SaveChangesAnswer::Cancel},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
         SaveChangesAnswer::Cancel},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
         SaveChangesAnswer::Save},
        // Each button's mnemonic, on whatever desktop: the box's own texts say them.
        {"Alt+D", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_D, Qt::AltModifier); },
         SaveChangesAnswer::Discard},
        {"Alt+S", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_S, Qt::AltModifier); },
         SaveChangesAnswer::Save},
        {"Alt+C", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_C, Qt::AltModifier); },
         SaveChangesAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString title, text;
        QMessageBox::StandardButtons buttons;
        // Both pointers are only compared with each other after the box has closed, never
        // dereferenced. Both start null and would compare equal, so `shown` has to be asserted
        // first.
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* saveButton = nullptr;
        bool hasIcon = false;
        bool shown = false;
        bool active = false;
        // Starts true and is cleared only when the wait below times out; it covers the mouse cases
        // as well as the keys.
        bool closedByKeys = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Some other modal window may be in the way; closing it lets AskSaveChanges return,
            // and `shown`, still false, fails the test.
            if (box == nullptr) {
                test::CloseModalWindows();
                return;
            }
            shown = true;
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            defaultButton = box->defaultButton();
            saveButton = box->button(QMessageBox::Save);
            hasIcon = !box->windowIcon().isNull() && box->icon() == QMessageBox::Warning &&
                      !box->iconPixmap().isNull();
            // A mnemonic reaches only the active window.
            active = QTest::qWaitForWindowActive(box);
            c.close(*box);
            // A mnemonic presses its button as a click that lasts a moment.
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 30000)) {
                // The forced closing could happen to give the answer the case expects; the flag
                // keeps that from counting as a pass.
                closedByKeys = false;
                box->reject();
            }
        });

        CWidgetPrompts prompts;
        const SaveChangesAnswer answer =
            prompts.AskSaveChanges(nullptr, QStringLiteral("Save the changes to your taunts?"));

        ASSERT_TRUE(shown);
        EXPECT_TRUE(active);
        EXPECT_TRUE(closedByKeys);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(title, QStringLiteral("Jibeloom"));
        EXPECT_EQ(text, QStringLiteral("Save the changes to your taunts?"));
        EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(defaultButton, saveButton);
        EXPECT_TRUE(hasIcon);
    }
}

// The question about a folder without the game: Yes and No, No the default
// and the answer to Esc, so that only a deliberate Yes takes the folder. The
// offer of unsaved taunts the other way round: only a deliberate No throws
// them away.
TEST(WidgetPromptsTest, YesNoBoxDefaultsToTheSafeAnswerAndGivesTheAnswerChosen) {
    test::EnsureQApplication();
    using Safe = IPrompts::SafeAnswer;
    // `safe` goes to AskYesNo and also decides which button must be the default. It is No unless a
    // row says otherwise, which is why the first four rows leave it out.
    struct Case {
        std::string what;
        std::function<void(QMessageBox&)> close;
        bool expected;
        Safe safe = Safe::No;
    };
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) {
            QTest::mouseClick(box.button(button), Qt::LeftButton);
        };
    };
    // Esc and Enter appear under both settings with opposite results: false when No is safe, true
    // when Yes is. The clicks on Yes and No under a safe No, and on No under a safe Yes, show that
    // an explicit choice counts whatever the default.
    const Case cases[] = {
        {"Yes", click(QMessageBox::Yes), true},
        {"No", click(QMessageBox::No), false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"No, Yes safe", click(QMessageBox::No), false, Safe::Yes},
        {"Esc, Yes safe", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, true,
         Safe::Yes},
        {"Enter, Yes safe", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
         true, Safe::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString title, text;
        QMessageBox::StandardButtons buttons;
        bool defaultIsSafe = false;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                test::CloseModalWindows();
                return;
            }
            shown = true;
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            // Compared while the box is open, since the buttons belong to it; only the result is
            // carried out of the lambda.
            defaultIsSafe =
                box->defaultButton() ==
                box->button(c.safe == Safe::Yes ? QMessageBox::Yes : QMessageBox::No);
            c.close(*box);
        });

        CWidgetPrompts prompts;
        const bool yes = prompts.AskYesNo(nullptr, QStringLiteral("Use it anyway?"), c.safe);

        ASSERT_TRUE(shown);
        EXPECT_EQ(yes, c.expected);
        EXPECT_EQ(title, QStringLiteral("Jibeloom"));
        EXPECT_EQ(text, QStringLiteral("Use it anyway?"));
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(defaultIsSafe);
    }
}

// The questions' buttons in the user's language, each with its own mnemonic,
// which presses it there: Qt's own translations have none.
TEST(WidgetPromptsTest, QuestionsButtonsSpeakTheUsersLanguageWithTheirOwnMnemonics) {
    test::EnsureQApplication();
    // `discardKey` must be the letter after the ampersand in `discard`: "&Verwerfen" goes with
    // Key_V. Within one box the marked letters have to differ, as S, V and A do in German. French
    // uses N for both `discard` and `no`, which do not meet in one box.
    const struct {
        const char* locale;
        const char* save;
        const char* discard;
        const char* cancel;
        Qt::Key discardKey;
        const char* yes;
        const char* no;
    } cases[] = {
        {"en_US", "&Save", "&Discard", "&Cancel", Qt::Key_D, "&Yes", "&No"},
        {"de_DE", "&Speichern", "&Verwerfen", "&Abbrechen", Qt::Key_V, "&Ja", "&Nein"},
        {"fr_FR", "&Enregistrer", "&Ne pas enregistrer", "&Annuler", Qt::Key_N, "&Oui", "&Non"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Lives through both boxes of one pass and is gone before the next locale's turn. Nothing
        // else here tells the boxes the language, so it has to be constructed before they are.
        const CTranslations translations{QLocale(QString::fromLatin1(c.locale))};
        QStringList saveTexts, yesNoTexts;
        bool active = false;
        // Gives the texts in the order asked for, not in the order on screen, which depends on the
        // platform's layout. The ampersands are kept, so the comparison covers the mnemonics too.
        const auto texts = [](QMessageBox& box,
                              std::initializer_list<QMessageBox::StandardButton> buttons) {
            QStringList out;
            for (const QMessageBox::StandardButton button : buttons) {
                out << box.button(button)->text();
            }
            return out;
        };
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                test::CloseModalWindows();
                return;
            }
            saveTexts = texts(*box, {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel});
            active = QTest::qWaitForWindowActive(box);
            QTest::keyClick(box, c.discardKey, Qt::AltModifier);
            // If the key presses nothing within 30 seconds, the box is rejected so that the call
            // below can return.
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 30000)) {
                box->reject();
            }
        });
        CWidgetPrompts prompts;
        EXPECT_EQ(prompts.AskSaveChanges(nullptr, QStringLiteral("?")),
                  SaveChangesAnswer::Discard);
        EXPECT_TRUE(active);
        // No `shown` flag is needed here: if the box was not found, the list is still empty and
        // the comparison fails.
        EXPECT_EQ(saveTexts, QStringList({QString::fromUtf8(c.save), QString::fromUtf8(c.discard),
                                          QString::fromUtf8(c.cancel)}));

        // Queued only now that the first box is gone; set earlier, it would fire in that box's
        // event loop and find no Yes or No there.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                yesNoTexts = texts(*box, {QMessageBox::Yes, QMessageBox::No});
            }
            test::CloseModalWindows();
        });
        // The answer is ignored: the lambda closes this box without choosing, and only its texts
        // matter.
        prompts.AskYesNo(nullptr, QStringLiteral("?"), IPrompts::SafeAnswer::No);
        EXPECT_EQ(yesNoTexts, QStringList({QString::fromUtf8(c.yes), QString::fromUtf8(c.no)}));
    }
}

// Four horizontal units make one base width and eight vertical units one base height. With a base
// of 6 by 13, X(4) is 4 * 6 / 4 = 6 and Y(8) is 8 * 13 / 8 = 13.
TEST(DialogUnitsTest, ScalesByAQuarterWidthAndAnEighthHeight) {
    const CDialogUnits du(6, 13);
    EXPECT_EQ(du.X(4), 6);
    EXPECT_EQ(du.Y(8), 13);
    // Tells rounding from truncation, which would give 418. It also needs the multiplication
    // first: in whole numbers 6 / 4 is 1, and the result would be 279.
    EXPECT_EQ(du.X(279), 419);  // 418.5 rounds away from zero
    // The opposite check: 167 * 13 / 8 has a fraction below one half and must go down, so always
    // rounding up would fail with 272.
    EXPECT_EQ(du.Y(167), 271);  // 271.375
}

}  // namespace
}  // namespace jibeloom
