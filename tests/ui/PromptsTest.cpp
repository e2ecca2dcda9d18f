// The real message box, shown and closed, and the dialog-unit conversion.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ui/DialogUnits.h"
#include "ui/QtTestApp.h"
#include "ui/TauntDlg.h"
#include "ui/WidgetPrompts.h"

namespace jibeloom {
namespace {

TEST(WidgetPromptsTest, ShowsAnOkOnlyBoxTitledJibeloomAndReturnsWhenClosed) {
    test::EnsureQApplication();
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    qsizetype buttonCount = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        buttonCount = box->buttons().size();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });

    CWidgetPrompts prompts;
    prompts.ShowMessage(nullptr, QString::fromLatin1(kFirstRunMessage));

    EXPECT_EQ(title, QStringLiteral("Jibeloom"));
    // The two sentences stand on two lines, with no stray carriage return.
    EXPECT_EQ(text, QStringLiteral("You're running Jibeloom for the First Time.\n"
                                   "Please locate your Vantelle Folder."));
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(buttonCount, 1);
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
