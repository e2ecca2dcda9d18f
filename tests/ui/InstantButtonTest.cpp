// The Play button's keyboard and screen-reader presses: clicked at once, with
// the button still seen pressed.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "ui/InstantButton.h"
#include "ui/QtTestApp.h"

namespace jibeloom {
namespace {

constexpr int kWindowTimeoutMs = 5000;

struct Press {
    const char* name;
    QString text;
    std::function<void(QWidget& window, CInstantButton& button)> press;
    // Another button in the window whose mnemonic is the same letter.
    QString rival;
    bool enabled = true;
    bool clicks = true;
};

void PressByScreenReader(QWidget&, CInstantButton& button) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST(InstantButton, KeyboardAndScreenReaderPressesClickAtOnceAndShowTheButtonPressed) {
    test::EnsureQApplication();
    const auto key = [](Qt::Key k) {
        return
            [k](QWidget& window, CInstantButton&) { QTest::keyClick(&window, k, Qt::AltModifier); };
    };
    const Press presses[] = {
        {"Alt+P in English", QStringLiteral("&Play"), key(Qt::Key_P), {}, true, true},
        {"Alt+A in German", QStringLiteral("&Abspielen"), key(Qt::Key_A), {}, true, true},
        {"the screen reader's press action",
         QStringLiteral("&Play"),
         PressByScreenReader,
         {},
         true,
         true},
        // Qt's rule for a letter two buttons share: the first press only moves the focus.
        {"an ambiguous mnemonic", QStringLiteral("&Play"), key(Qt::Key_P), QStringLiteral("&Pause"),
         true, false},
        {"the press action of a disabled button",
         QStringLiteral("&Play"),
         PressByScreenReader,
         {},
         false,
         false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* button = new CInstantButton(p.text, &window);
        layout->addWidget(button);
        if (!p.rival.isEmpty()) {
            layout->addWidget(new CInstantButton(p.rival, &window));
        }
        button->setEnabled(p.enabled);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowTimeoutMs));
        // What the button looks like up and down, drawn by hand.
        button->setDown(true);
        const QImage down = button->grab().toImage();
        button->setDown(false);
        const QImage up = button->grab().toImage();
        ASSERT_NE(down, up);

        int clicked = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
        p.press(window, *button);
        // No event loop ran: a click held back by a timer would not have come yet.
        EXPECT_EQ(clicked, p.clicks ? 1 : 0);
        if (!p.clicks) {
            EXPECT_FALSE(button->isDown());
            continue;
        }
        EXPECT_TRUE(button->isDown());
        EXPECT_EQ(button->grab().toImage(), down);
        // It comes up again by itself, without a second click.
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, kWindowTimeoutMs));
        EXPECT_EQ(button->grab().toImage(), up);
        EXPECT_EQ(clicked, 1);
    }
}

// Pressed again while still shown down, it clicks again at once.
TEST(InstantButton, PressesInQuickSuccessionEachClick) {
    test::EnsureQApplication();
    QWidget window;
    auto* button = new CInstantButton(QStringLiteral("&Play"), &window);
    (new QHBoxLayout(&window))->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowTimeoutMs));
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    PressByScreenReader(window, *button);
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicked, 3);
    EXPECT_TRUE(button->isDown());
}

TEST(InstantButton, ScreenReaderHearsAPlainPushButton) {
    test::EnsureQApplication();
    CInstantButton button(QStringLiteral("&Play && Stop"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::PushButton);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Play & Stop"));
    EXPECT_EQ(
        face->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList{QKeySequence(Qt::ALT | Qt::Key_P).toString(QKeySequence::NativeText)});
    button.setAccessibleName(QStringLiteral("Play the voice"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Play the voice"));
    button.setDown(true);
    EXPECT_TRUE(face->state().pressed);
}

}  // namespace
}  // namespace jibeloom
