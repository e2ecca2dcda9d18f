// What a screen reader gets from the window's additions, through the same
// QAccessible interfaces that the platform's bridge reads: the line edits'
// text, and announcements.

#include "ui/Accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "ui/ElidingLineEdit.h"
#include "ui/QtTestApp.h"

namespace jibeloom {
namespace {

struct TextRun {
    int start;
    int end;
    bool operator==(const TextRun&) const = default;
};

TextRun AttributeRun(QAccessibleInterface* face, int offset) {
    TextRun run{-9, -9};
    face->textInterface()->attributes(offset, &run.start, &run.end);
    return run;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        InstallAccessibility();
    }
};

TEST_F(AccessibilityTest, LineEditsTellTheirWholeTextAsOneRun) {
    QWidget window;
    auto* slot = new QLineEdit(QStringLiteral("10000"), &window);
    auto* combo = new QComboBox(&window);
    combo->setLineEdit(new CElidingLineEdit(combo));
    combo->setEditText(QStringLiteral("10490 - Hah!"));
    auto* empty = new QLineEdit(&window);
    struct Case {
        QLineEdit* edit;
        int offset;
        TextRun run;
    };
    const std::vector<Case> cases{
        {slot, 0, {0, 5}},
        {slot, 4, {0, 5}},  // the last digit, which Qt's own run left out
        {slot, 5, {0, 5}},  // the end, where the caret stands after typing
        {slot, 6, {-1, -1}},
        {slot, -1, {-1, -1}},
        {combo->lineEdit(), 3, {0, 12}},  // the voice field, a subclass of ours
        {empty, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.edit);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->textInterface(), nullptr);
        EXPECT_EQ(AttributeRun(face, c.offset), c.run) << c.edit->text().toStdString() << " at "
                                                       << c.offset;
    }
}

TEST_F(AccessibilityTest, LineEditsAnswerAsQtsOwnForEverythingButTheRun) {
    QWidget window;
    auto* edit = new QLineEdit(QStringLiteral("10000"), &window);
    edit->setAccessibleName(QStringLiteral("Death Match Taunt 1"));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(face, nullptr);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(face->editableTextInterface(), nullptr);

    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Death Match Taunt 1"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("10000"));
    EXPECT_TRUE(face->state().editable);
    EXPECT_TRUE(face->state().selectableText);
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(1, 4), QStringLiteral("000"));

    // The caret and the selection are the field's, both ways.
    edit->setSelection(1, 3);
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(TextRun({start, end}), TextRun({1, 4}));
    text->setCursorPosition(2);
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_EQ(text->selectionCount(), 0);

    // Text at offsets, -2 standing for the caret.
    struct Case {
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString text;
        TextRun run;
    };
    const std::vector<Case> cases{
        {4, QAccessible::CharBoundary, QStringLiteral("0"), {4, 5}},
        {-2, QAccessible::CharBoundary, QStringLiteral("0"), {2, 3}},
        {1, QAccessible::LineBoundary, QStringLiteral("10000"), {0, 5}},
        {0, QAccessible::WordBoundary, QStringLiteral("10000"), {0, 5}},
    };
    for (const Case& c : cases) {
        TextRun run{-9, -9};
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &run.start, &run.end), c.text)
            << c.offset;
        EXPECT_EQ(run, c.run) << c.offset;
    }

    // A value set from outside goes through the validator, as typing does.
    face->setText(QAccessible::Value, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("10000"));
    face->setText(QAccessible::Value, QStringLiteral("10490"));
    EXPECT_EQ(edit->text(), QStringLiteral("10490"));
    face->editableTextInterface()->replaceText(3, 5, QStringLiteral("00"));
    EXPECT_EQ(edit->text(), QStringLiteral("10400"));

    edit->setReadOnly(true);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_FALSE(face->state().editable);

    // A password field tells no one its text.
    edit->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("*****"));
    EXPECT_EQ(text->text(0, 5), QString());
    EXPECT_TRUE(face->state().passwordEdit);
}

TEST_F(AccessibilityTest, TheSubtitleBoxKeepsQtsOwnRunsOverItsWholeText) {
    // Qt's own plain text interface already reports real runs; the check
    // keeps it that way should a later Qt or ours change it.
    QPlainTextEdit subtitle(QStringLiteral("You call that aiming?"));
    subtitle.setReadOnly(true);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&subtitle);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->textInterface(), nullptr);
    EXPECT_EQ(AttributeRun(face, 20), TextRun({0, 21}));
    EXPECT_TRUE(face->state().readOnly);
}

// Counts the times a widget is shown: each show is the event that the
// platform's bridge hands a screen reader as the notification appearing.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        shows += e->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

TEST_F(AccessibilityTest, AnnounceShowsANotificationOfTheWindowWithTheTextEachTime) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Set Death Match Taunt 1"));
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    const QString tip = button->toolTip();

    // The news as a screen reader finds it: the window's notification, shown, named by it.
    const auto notification = [&window]() -> QAccessibleInterface* {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
        for (int i = 0; face != nullptr && i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            if (child != nullptr && child->role() == QAccessible::Notification) {
                return child;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(notification(), nullptr);

    Announce(button, QStringLiteral("Death Match Taunt 1 is 10490"));
    QAccessibleInterface* face = notification();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Death Match Taunt 1 is 10490"));
    EXPECT_FALSE(face->state().invisible);
    EXPECT_FALSE(face->state().focusable);

    // Shown anew each time, the same news again included.
    ShowCounter counter;
    face->object()->installEventFilter(&counter);
    Announce(button, QStringLiteral("Death Match Taunt 1 is 10490"));
    Announce(button, QStringLiteral("Saved."));
    EXPECT_EQ(counter.shows, 2);
    EXPECT_EQ(notification()->text(QAccessible::Name), QStringLiteral("Saved."));
    // One notification for the window; the focus and the button's texts stay as they were.
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("announcement")).size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(button->accessibleDescription(), QString());
    EXPECT_EQ(button->toolTip(), tip);
}

}  // namespace
}  // namespace jibeloom
