// The voice list's field under each style installed here: in the window it is
// drawn as a plain editable combo box of its size is, frame and arrow left to
// the style, and it is as high as the style draws such a box, not squeezed
// into the flat one a style draws where there is too little room.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/ElidingLineEdit.h"
#include "ui/FilledWindow.h"
#include "ui/QtTestApp.h"
#include "ui/StyledTest.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

using test::StyleCase;

class VoiceFieldStyleTest : public test::StyledTest {
public:
    void TearDown() override {
        if (m_dlg) {
            m_dlg->close();
            m_dlg.reset();
        }
        StyledTest::TearDown();
    }

    // The window on a sample game whose voice lines are short enough to be
    // shown whole: the field then draws its text as any line edit does.
    void Open() {
        CSampleGame game;
        game.m_aVoiceIds = {10000};
        game.m_bSubtitleModule = false;
        std::string error;
        ASSERT_TRUE(game.Write(m_folder.str(), error)) << error;
        m_dlg = std::make_unique<CTauntDlg>(
            m_app, m_prompts, CSettledGameFolder{m_folder.str() + "/", {}}, m_table, "fakesink");
        m_dlg->OnInitDialog();
        m_dlg->show();
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get(), 30000));
        ASSERT_TRUE(test::WaitForVoiceList(*m_dlg));
    }

    test::TempDir m_folder;
    test::ProfileHome m_home;
    CTauntApp m_app{m_home.AppName()};
    test::ScriptedPrompts m_prompts;
    const CVoiceLineTable m_table = CVoiceLineTable::FromText("10000\tGo!\n10001\tStop!\n");
    std::unique_ptr<CTauntDlg> m_dlg;
};

TEST_P(VoiceFieldStyleTest, FieldIsDrawnAsAPlainEditableComboBoxWithItsFrameAndArrow) {
    Open();
    QComboBox* field = m_dlg->VoiceList();
    ASSERT_EQ(field->style()->name(), QString::fromLatin1(GetParam().name).toLower());
    ASSERT_FALSE(qobject_cast<CElidingLineEdit*>(field->lineEdit())->IsEliding());

    // The frame and the arrow are the style's: the box has its frame, and is
    // as high as the style makes one.
    EXPECT_TRUE(field->hasFrame());
    EXPECT_GE(field->height(), field->sizeHint().height());
    // And it still stands above the text box.
    const auto* textBox = m_dlg->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
    EXPECT_LE(field->geometry().bottom(), textBox->geometry().top());

    // A plain editable combo box of the same size, beside it in the window.
    QComboBox plain(field->parentWidget());
    plain.setEditable(true);
    plain.addItem(field->currentText());
    plain.setGeometry(field->geometry());
    plain.show();
    QStyleOptionComboBox option;
    option.initFrom(&plain);
    option.editable = true;
    option.frame = plain.hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect editField = plain.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, &plain);
    EXPECT_EQ(field->lineEdit()->geometry(), editField);
    EXPECT_EQ(plain.lineEdit()->geometry(), editField);
    EXPECT_EQ(field->lineEdit()->hasFrame(), plain.lineEdit()->hasFrame());

    // Drawn the same, pixel for pixel.
    const QImage drawn = field->grab().toImage();
    const QImage expected = plain.grab().toImage();
    EXPECT_TRUE(drawn == expected);
}

// Fusion and Windows come with Qt; Adwaita and Adwaita-Dark draw the field
// flat when squeezed. Debian has no Breeze for Qt 6.
INSTANTIATE_TEST_SUITE_P(Styles, VoiceFieldStyleTest,
                         ::testing::Values(StyleCase{"Fusion", "libqt6widgets6"},
                                           StyleCase{"Windows", "libqt6widgets6"},
                                           StyleCase{"Adwaita", "adwaita-qt6"},
                                           StyleCase{"Adwaita-Dark", "adwaita-qt6"}),
                         test::StyleCaseName);

}  // namespace
}  // namespace jibeloom
