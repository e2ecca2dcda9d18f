// The window's words for a slot name that same slot on the command line.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "cli/CommandLine.h"
#include "config/TauntSlots.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

// Each slot's field, the group box around it and the "Taunt N" button beside
// it, as the window lays them out: the field's name for a screen reader, and
// the box's title with the button's row, name the field's own slot.
TEST(WindowSlotNames, AreTheNamesTheCommandLineTakesForThatSlot) {
    test::EnsureQApplication();
    test::ProfileHome profile;
    CTauntApp app("jibeloom-cli-test");
    test::ScriptedPrompts prompts;
    CTauntDlg dialog(app, prompts, {}, CVoiceLineTable::BuiltIn(), "fakesink");
    // Laid out as on screen.
    dialog.show();

    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QString name = QString::fromLatin1(kTauntSlots[slot].name).toUpper();
        SCOPED_TRACE(name.toStdString());
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("IDC_EDIT_") + name);
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("IDC_SET_") + name);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(button, nullptr);
        const QRect field = edit->geometry();
        auto* around = qobject_cast<QGroupBox*>(edit->parentWidget());
        ASSERT_NE(around, nullptr);
        // "Death Match Taunts", "Taunt &1": "Death Match 1" and "Death Match Taunt 1".
        QString group = around->title();
        group.remove(QStringLiteral(" Taunts"));
        QString row = button->text();
        row.remove(QLatin1Char('&')).remove(QStringLiteral("Taunt "));
        EXPECT_EQ(button->geometry().center().y(), field.center().y());
        EXPECT_EQ(button->parentWidget(), around);
        // The row a button says is the row it stands in.
        int above = 0;
        for (QPushButton* other : dialog.findChildren<QPushButton*>()) {
            above += other->objectName().startsWith(QStringLiteral("IDC_SET_")) &&
                     other->parentWidget() == around && other->y() < button->y();
        }
        EXPECT_EQ(row.toStdString(), std::to_string(above + 1));

        for (const QString& said : {edit->accessibleName(), group + QLatin1Char(' ') + row,
                                    group + QStringLiteral(" Taunt ") + row}) {
            EXPECT_EQ(FindTauntSlot(said.toStdString()), slot) << said.toStdString();
        }
    }
}

}  // namespace
}  // namespace jibeloom
