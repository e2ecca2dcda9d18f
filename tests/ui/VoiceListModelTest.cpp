// The voice list's model under QAbstractItemModelTester, through what the
// window does with it: filled, its texts replaced, voices marked missing.

#include "ui/VoiceListModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

#include "ui/ModelCheck.h"
#include "ui/QtTestApp.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

std::vector<CVoiceListEntry> Entries(const std::vector<int>& ids, const std::string& text) {
    std::vector<CVoiceListEntry> entries;
    for (const int id : ids) {
        entries.push_back({std::to_string(id) + " - " + text, id});
    }
    return entries;
}

TEST(VoiceListModelTest, KeepsTheModelRulesWhenFilledRetextedAndMarked) {
    test::EnsureQApplication();
    const auto all = [](int) { return true; };
    const auto noOdd = [](int id) { return id % 2 == 0; };
    {
        // The whole built-in list, as the window opens with it.
        CVoiceListModel model(FillVoiceList(CVoiceLineTable::BuiltIn()));
        const test::ModelCheck check(&model);
        ASSERT_EQ(model.rowCount(), 3758);
        model.MarkMissingVoices(noOdd, QStringLiteral("Vantelle2.rez"));
        model.ReplaceTexts(FillVoiceList(CVoiceLineTable::BuiltIn()));
        model.ClearMissingVoices();
    }

    CVoiceListModel model(Entries({10000, 10001, 10005}, "first"));
    const test::ModelCheck check(&model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // What a view must hear of: new texts and marks of the same rows change
    // their data; other rows are a new list; marks as they were change nothing.
    model.ReplaceTexts(Entries({10000, 10001, 10005}, "second"));
    model.MarkMissingVoices(noOdd, QStringLiteral("Vantelle2.rez"));
    EXPECT_TRUE(model.IsMissing(1));
    EXPECT_EQ(model.index(1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Vantelle2.rez holds no voice 10001"));
    // What a screen reader speaks after the row's text.
    EXPECT_EQ(model.index(1).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Voice 10001 is not in Vantelle2.rez."));
    EXPECT_FALSE(model.index(0).data(Qt::AccessibleDescriptionRole).isValid());
    model.MarkMissingVoices(noOdd, QStringLiteral("Vantelle2.rez"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    model.MarkMissingVoices(noOdd, QStringLiteral("Other.rez"));
    model.MarkMissingVoices(all, QStringLiteral("Other.rez"));
    EXPECT_FALSE(model.IsMissing(1));
    EXPECT_EQ(changed.count(), 4);

    model.MarkMissingVoices(noOdd, QStringLiteral("Vantelle2.rez"));
    model.ReplaceTexts(Entries({10000, 10002}, "third"));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.IsMissing(1));  // the marks went with the old rows

    model.ReplaceTexts({});
    model.MarkMissingVoices(noOdd, QStringLiteral("Vantelle2.rez"));
    model.ClearMissingVoices();
    model.ReplaceTexts(Entries({10003}, "fourth"));
    EXPECT_EQ(reset.count(), 3);
    EXPECT_EQ(model.index(0).data(CVoiceListModel::kVoiceIdRole).toInt(), 10003);
}

// The prefix search of a slot's digits reads the entries as the list shows
// them, the words standing for a missing subtitle included.
TEST(VoiceListModelTest, PrefixSearchSeesTheEntriesAsShown) {
    test::EnsureQApplication();
    CVoiceListModel model(FillVoiceList(CVoiceLineTable::FromText("10000\t\n10001\t(x)\n")));
    ASSERT_EQ(model.index(0).data().toString(), QStringLiteral("10000 - (no subtitle)"));
    const auto found = [&model](const char* prefix) {
        std::vector<int> rows;
        for (const QModelIndex& index : model.match(model.index(0), Qt::DisplayRole,
                                                    QString::fromLatin1(prefix), -1,
                                                    Qt::MatchStartsWith)) {
            rows.push_back(index.row());
        }
        return rows;
    };
    EXPECT_EQ(found("1000"), (std::vector<int>{0, 1}));
    EXPECT_EQ(found("10000 - ("), std::vector<int>{0});
    EXPECT_EQ(found("10001 - ("), std::vector<int>{1});
    EXPECT_EQ(found("10000 - (x"), std::vector<int>{});
    EXPECT_EQ(found("10000 - (no subtitle) "), std::vector<int>{});
}

}  // namespace
}  // namespace jibeloom
