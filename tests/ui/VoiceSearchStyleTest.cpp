// The search's dropped-down list under each style installed here: a voice
// the archive lacks is drawn apart from one it holds, as the voice list's own
// list draws it, judged by the pixels of the rendered rows; and a screen
// reader is told which rows are missing.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cstdlib>
#include <ostream>
#include <string>

#include "ui/QtTestApp.h"
#include "ui/StyledTest.h"
#include "ui/VoiceFinder.h"
#include "ui/VoiceListModel.h"

namespace jibeloom {
namespace {

using test::StyleCase;

// How far apart two colours are, by their channels.
int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A row's ground and ink: the ground is the colour at its left edge, the ink
// the pixel of the row farthest from it (the core of a letter's stroke).
struct RowInk {
    QRgb ground;
    QRgb ink;
    int Contrast() const { return Distance(ground, ink); }
};

RowInk InkOf(const QImage& image, const QRect& row) {
    RowInk found{image.pixel(row.left() + 1, row.center().y()), 0};
    found.ink = found.ground;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (Distance(pixel, found.ground) > found.Contrast()) {
                found.ink = pixel;
            }
        }
    }
    return found;
}

class VoiceSearchStyleTest : public test::StyledTest {};

TEST_P(VoiceSearchStyleTest, MissingVoicesInTheListOfMatchesAreDrawnApartAndSaidSo) {
    QWidget window;
    window.resize(400, 300);
    QComboBox combo(&window);
    combo.setEditable(true);
    combo.setGeometry(10, 10, 380, combo.sizeHint().height());
    auto* list = new CVoiceListModel({{"10000 - Run", 10000},
                                      {"10001 - Run for the hills", 10001},
                                      {"10002 - Run again", 10002},
                                      {"10003 - Hold the line", 10003}},
                                     &combo);
    combo.setModel(list);
    list->MarkMissingVoices([](int id) { return id != 10001; }, QStringLiteral("Vantelle2.rez"));
    const CVoiceFinder finder(&combo);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo.lineEdit()->setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("run"));
    ASSERT_TRUE(finder.IsPopupShown());
    QListView* popup = finder.Popup();
    ASSERT_EQ(popup->style()->name(), QString::fromLatin1(GetParam().name).toLower());

    // The first row is highlighted; of the others, one holds its voice and one does not.
    const QAbstractItemModel* matches = popup->model();
    ASSERT_EQ(matches->rowCount(), 3);
    int present = -1;
    int missing = -1;
    for (int row = 1; row < matches->rowCount(); ++row) {
        const bool lacks = matches->index(row, 0).data(CVoiceListModel::kVoiceIdRole) == 10001;
        (lacks ? missing : present) = row;
    }
    ASSERT_GE(present, 1);
    ASSERT_GE(missing, 1);

    const QImage drawn = popup->viewport()->grab().toImage();
    const RowInk held = InkOf(drawn, popup->visualRect(matches->index(present, 0)));
    const RowInk lacked = InkOf(drawn, popup->visualRect(matches->index(missing, 0)));
    SCOPED_TRACE(QStringLiteral("held ink %1 on %2, missing ink %3 on %4")
                     .arg(held.ink, 6, 16)
                     .arg(held.ground, 6, 16)
                     .arg(lacked.ink, 6, 16)
                     .arg(lacked.ground, 6, 16)
                     .toStdString());
    // Both rows have text, on the same ground; the held voice stands out more.
    EXPECT_EQ(held.ground, lacked.ground);
    EXPECT_GT(lacked.Contrast(), 0);
    EXPECT_GE(Distance(held.ink, lacked.ink), 60);
    EXPECT_GT(held.Contrast(), lacked.Contrast());

    // A screen reader hears it too: the missing row says so, the held one says nothing.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(popup);
    ASSERT_NE(view, nullptr);
    const auto rowText = [&](int row, QAccessible::Text text) {
        QAccessibleInterface* cell = view->child(row);
        return cell != nullptr ? cell->text(text) : QStringLiteral("<no row %1>").arg(row);
    };
    EXPECT_EQ(rowText(missing, QAccessible::Description),
              QStringLiteral("Voice 10001 is not in Vantelle2.rez."));
    EXPECT_EQ(rowText(present, QAccessible::Description), QString());
}

// Fusion and Windows come with Qt, the others with adwaita-qt6.
INSTANTIATE_TEST_SUITE_P(Styles, VoiceSearchStyleTest,
                         ::testing::Values(StyleCase{"Fusion", "libqt6widgets6"},
                                           StyleCase{"Windows", "libqt6widgets6"},
                                           StyleCase{"Adwaita", "adwaita-qt6"},
                                           StyleCase{"Adwaita-Dark", "adwaita-qt6"},
                                           StyleCase{"Adwaita-HighContrast", "adwaita-qt6"},
                                           StyleCase{"Adwaita-HighContrastInverse", "adwaita-qt6"},
                                           StyleCase{"HighContrast", "adwaita-qt6"},
                                           StyleCase{"HighContrastInverse", "adwaita-qt6"}),
                         test::StyleCaseName);

}  // namespace
}  // namespace jibeloom
