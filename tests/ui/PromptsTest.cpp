// The real message boxes, shown and closed, and the dialog-unit conversion.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "ui/DialogUnits.h"
#include "ui/ModalWindows.h"
#include "ui/QtTestApp.h"
#include "ui/TauntDlg.h"
#include "ui/WidgetPrompts.h"

namespace jibeloom {
namespace {

// The first start's message as the window shows it, on two lines.
QString FirstRunText() {
    return QStringLiteral(
        "You're running Jibeloom for the First Time.\nPlease locate your Vantelle Folder: the "
        "folder that holds autoexec.cfg and Vantelle2.rez.");
}

TEST(WidgetPromptsTest, ShowsAnOkOnlyBoxTitledJibeloomAndReturnsWhenClosed) {
    test::EnsureQApplication();
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = true;
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            buttonCount = box->buttons().size();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
        test::CloseModalWindows();
    });

    CWidgetPrompts prompts;
    prompts.ShowMessage(nullptr, FirstRunText());

    ASSERT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Jibeloom"));
    // The two sentences stand on two lines, with no stray carriage return.
    EXPECT_EQ(text, QStringLiteral("You're running Jibeloom for the First Time.\n"
                                   "Please locate your Vantelle Folder: the folder that holds "
                                   "autoexec.cfg and Vantelle2.rez."));
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(buttonCount, 1);
}

// The question on the way out: its three buttons, Save the default, Esc
// Cancel, the program's icon; each way of closing it gives its answer.
TEST(WidgetPromptsTest, SaveChangesBoxOffersSaveDiscardCancelAndGivesTheAnswerChosen) {
    test::EnsureQApplication();
    struct Case {
        std::string what;
        std::function<void(QMessageBox&)> close;
        SaveChangesAnswer expected;
    };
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
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* saveButton = nullptr;
        bool hasIcon = false;
        bool shown = false;
        bool active = false;
        bool closedByKeys = true;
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
            defaultButton = box->defaultButton();
            saveButton = box->button(QMessageBox::Save);
            hasIcon = !box->windowIcon().isNull() && !box->iconPixmap().isNull();
            // A mnemonic reaches only the active window.
            active = QTest::qWaitForWindowActive(box);
            c.close(*box);
            // A mnemonic presses its button as a click that lasts a moment.
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 30000)) {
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
// and the answer to Esc, so that only a deliberate Yes takes the folder.
TEST(WidgetPromptsTest, YesNoBoxDefaultsToNoAndGivesTheAnswerChosen) {
    test::EnsureQApplication();
    struct Case {
        std::string what;
        std::function<void(QMessageBox&)> close;
        bool expected;
    };
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) {
            QTest::mouseClick(box.button(button), Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"Yes", click(QMessageBox::Yes), true},
        {"No", click(QMessageBox::No), false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString title, text;
        QMessageBox::StandardButtons buttons;
        bool defaultIsNo = false;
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
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            c.close(*box);
        });

        CWidgetPrompts prompts;
        const bool yes = prompts.AskYesNo(nullptr, QStringLiteral("Use it anyway?"));

        ASSERT_TRUE(shown);
        EXPECT_EQ(yes, c.expected);
        EXPECT_EQ(title, QStringLiteral("Jibeloom"));
        EXPECT_EQ(text, QStringLiteral("Use it anyway?"));
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(defaultIsNo);
    }
}

TEST(DialogUnitsTest, ScalesEdgesByAQuarterWidthAndAnEighthHeight) {
    const CDialogUnits du(6, 13);
    EXPECT_EQ(du.X(4), 6);
    EXPECT_EQ(du.Y(8), 13);
    EXPECT_EQ(du.X(279), 419);  // 418.5 rounds away from zero
    EXPECT_EQ(du.Y(167), 271);  // 271.375
    // Edges are converted, so neighbours meet without gaps or overlaps.
    const QRect a = du.Rect(47, 18, 39, 12);
    const QRect below = du.Rect(47, 30, 39, 12);
    EXPECT_EQ(a.bottom() + 1, below.top());
    EXPECT_EQ(a.left(), du.X(47));
    EXPECT_EQ(a.left() + a.width(), du.X(86));
}

}  // namespace
}  // namespace jibeloom
