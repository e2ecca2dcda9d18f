// The search's list of matches under QAbstractItemModelTester, while the
// search changes: words typed and taken back, digits, no match, Esc, and the
// voice list beneath it retexted and marked.

#include "ui/VoiceFinder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "ui/ModelCheck.h"
#include "ui/QtTestApp.h"
#include "ui/VoiceListModel.h"

namespace jibeloom {
namespace {

std::vector<CVoiceListEntry> Entries(const char* hill) {
    return {
        {"10000 - Run for the hills", 10000},
        {std::string("10001 - The ") + hill + " is ours", 10001},
        {"10002 - Hold the line", 10002},
        {"10003 - Over the hill and far away", 10003},
        {"10004 - Run, run, run", 10004},
    };
}

TEST(VoiceFinderTest, ListOfMatchesKeepsTheModelRulesWhileTheSearchChanges) {
    test::EnsureQApplication();
    QComboBox combo;
    combo.setEditable(true);
    auto* list = new CVoiceListModel(Entries("hill"), &combo);
    combo.setModel(list);
    auto* finder = new CVoiceFinder(&combo);
    combo.setCurrentIndex(2);
    combo.show();
    QLineEdit* field = combo.lineEdit();
    field->setFocus();
    const auto type = [field](const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    };

    type(QStringLiteral("h"));
    ASSERT_NE(finder->Popup(), nullptr);
    QAbstractItemModel* matches = finder->Popup()->model();
    const test::ModelCheck check(matches);
    QSignalSpy reset(matches, &QAbstractItemModel::modelReset);

    QTest::keyClicks(field, QStringLiteral("ill"));
    EXPECT_EQ(matches->rowCount(), 3);
    QTest::keyClick(field, Qt::Key_Backspace);
    type(QStringLiteral("zzz"));        // nothing: the popup goes, its rows stay
    type(QStringLiteral("run"));
    EXPECT_EQ(matches->rowCount(), 2);
    type(QStringLiteral("1000"));       // digits select, no list
    type(QStringLiteral("run hills"));
    EXPECT_EQ(matches->rowCount(), 1);
    QTest::keyClick(field, Qt::Key_Escape);

    // The list beneath: voices marked missing show in the matches, texts
    // replaced are searched anew, a list of other rows as well.
    list->MarkMissingVoices([](int id) { return id != 10003; }, QStringLiteral("Vantelle2.rez"));
    type(QStringLiteral("hill"));
    EXPECT_EQ(matches->index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Vantelle2.rez holds no voice 10003"));
    EXPECT_EQ(matches->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Voice 10003 is not in Vantelle2.rez."));
    list->ReplaceTexts(Entries("mountain"));
    type(QStringLiteral("hill"));
    EXPECT_EQ(matches->rowCount(), 2);
    list->ReplaceTexts({{"10001 - Hill after hill", 10001}});
    type(QStringLiteral("hill"));
    EXPECT_EQ(matches->rowCount(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_GE(reset.count(), 8);
}

// The window grows under the search when a hit's subtitle needs more lines
// (or the user resizes or moves it): the matches stay under the field, and
// Down goes on to the next match, not to the list's next voice.
TEST(VoiceFinderTest, MatchesStayUnderTheFieldWhenTheWindowChangesSize) {
    test::EnsureQApplication();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setModel(new CVoiceListModel(Entries("hill"), combo));
    column->addWidget(combo);
    column->addStretch(1);
    auto* finder = new CVoiceFinder(combo);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLineEdit* field = combo->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("run"));  // 10000 and 10004
    ASSERT_TRUE(finder->IsPopupShown());
    ASSERT_EQ(combo->currentIndex(), 0);

    const auto under = [combo] {
        return combo->mapToGlobal(QPoint(0, combo->height()));
    };
    const struct {
        const char* change;
        QSize size;
        QPoint move;
    } changes[] = {
        {"taller", {400, 320}, {}},
        {"wider", {600, 320}, {}},
        {"moved", {600, 320}, {40, 30}},
    };
    for (const auto& c : changes) {
        window.resize(c.size);
        window.move(window.pos() + c.move);
        QCoreApplication::processEvents();
        ASSERT_TRUE(finder->IsPopupShown()) << c.change;
        EXPECT_EQ(finder->Popup()->geometry().topLeft(), under()) << c.change;
        EXPECT_EQ(finder->Popup()->width(), combo->width()) << c.change;
    }
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_TRUE(finder->IsSearching());
}

}  // namespace
}  // namespace jibeloom
