/*
 * Checks how a voice line table is parsed from lines of ID, tab and text, and how it is then
 * looked up, listed and asked about IDs. One fixture mixing good and bad lines feeds both the
 * listing and the lookup test, which shows where they differ: the list keeps to a range of IDs,
 * while Lookup finds whatever was parsed. Further tests count what survives malformed text and
 * examine the built-in table, which has IDs but empty texts. Each test reads its tables without
 * changing them, so their order does not matter.
 */
#include "voice/VoiceLineTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace jibeloom {
namespace {

// ‘ “ ” ß ü ö in UTF-8.
const std::string kNonAscii =
    "\xE2\x80\x98Gr\xC3\xBC\xC3\x9F dich\xE2\x80\x9D, sagt er: "
    "\xE2\x80\x9CSch\xC3\xB6n.\xE2\x80\x9D";

std::string LongLine() {
    std::string line;
    // The sentence pair is 51 characters long: 16 rounds give 816, one too few, so a 17th is added
    // and the result cut back to 817.
    while (line.size() < 817) {
        line += "Two sentences here. And another one, with a comma; ";
    }
    line.resize(817);
    line.back() = '!';  // a cut-off copy would lose this
    return line;
}

// Out of order, with CRLF, a BOM, bad lines, a voice line without a subtitle
// (an empty text), a duplicate and no newline at the end.
std::string FixtureText() {
    // The byte order mark stands in a literal of its own because a hex escape takes in the digits
    // after it: "\xBF10002" would be read as one escape.
    return "\xEF\xBB\xBF"
           "10002\t" +
           kNonAscii +
           "\r\n"
           "101\t&About Jibeloom...\n"
           "9999\tbelow the list\n"
           "10000\t" +
           LongLine() +
           "\n"
           "10003\t\n"
           "no tab here\n"
           "+10004\tsigned\n"
           "10005x\tnot a number\n"
           "99999999999\tbeyond int\n"
           "\tno id\n"
           "10006\tfirst\n"
           "10006\tsecond\n"
           "13999\tlast listed\n"
           "14000\tnever listed\n"
           "10001\tno newline at the end";
}

TEST(VoiceLineTable, FillVoiceListGivesTheRangeAscendingWithWholeTexts) {
    const auto table = CVoiceLineTable::FromText(FixtureText());
    const auto list = FillVoiceList(table);

    // The line without a subtitle is listed; each view says what it lacks.
    const std::vector<std::pair<int, std::string>> expected = {
        {10000, LongLine()}, {10001, "no newline at the end"},
        {10002, kNonAscii},  {10003, ""},
        {10006, "second"},   {13999, "last listed"},
    };
    // Ends the test on a wrong count, as the loop indexes the list by the expected entries.
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i].m_nVoiceId, expected[i].first) << i;
        // The shown text is the ID, " - " and the line, so 10003 reads "10003 - " with nothing
        // after it, while VoiceLine gives the line alone. Of the two lines for 10006 the later one
        // counts.
        EXPECT_EQ(list[i].m_strText, std::to_string(expected[i].first) + " - " + expected[i].second)
            << i;
        EXPECT_EQ(list[i].VoiceLine(), expected[i].second) << i;
    }
}

TEST(VoiceLineTable, LookupReturnsWholeTextsAndClearsOnMiss) {
    const auto table = CVoiceLineTable::FromText(FixtureText());
    // 101, 9999 and 14000 are found here though FillVoiceList leaves them out: the range belongs
    // to the list, not to the table.
    const std::vector<std::pair<int, std::string>> hits = {
        {10000, LongLine()},
        {10002, kNonAscii},
        {101, "&About Jibeloom..."},
        {14000, "never listed"},
        {10006, "second"},
        {9999, "below the list"},
        {10001, "no newline at the end"},
        {10003, ""},  // a voice line without a subtitle
    };
    for (const auto& [id, text] : hits) {
        const auto got = table.Lookup(id);
        EXPECT_TRUE(got) << id;
        // "none" stands for a miss, which keeps it apart from the empty text of 10003.
        EXPECT_EQ(got.value_or("none"), text) << id;
    }
    for (int id : {10004, 10005, 13757, 0, -1, 2147483647}) {
        EXPECT_EQ(table.Lookup(id), std::nullopt) << id;
    }
}

TEST(VoiceLineTable, MalformedTextIsSkippedSafely) {
    // The number is how many lines are kept. A leading zero is accepted in a table's text, unlike
    // a sign or a blank, and just the first tab separates. The text with a NUL is given its
    // length, 13, since it would otherwise end at the NUL.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"\xEF\xBB\xBF", 0},
        {"\n\n\r\n\t\t\t\n", 0},
        {"12\t", 1},  // a voice line without a subtitle
        {"-5\tnegative\n2147483648\ttoo big\n", 0},
        {"+5\tsigned\n 6\tblank\n7 \tblank\n99999999999999999999999\tfar too big\n", 0},
        {"2147483647\tthe largest\n010\tzero first\n", 2},
        {std::string("7\tnul\0inside\n", 13), 1},
        {"8\ttab\tin text\n\r", 1},
        {"\xFF\xFE"
         "9\tnot a BOM we know\n",
         0},
    };
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(CVoiceLineTable::FromText(text).Size(), size) << testing::PrintToString(text);
    }
    const CVoiceLineTable withNul = CVoiceLineTable::FromText(std::string("7\tnul\0inside\n", 13));
    const auto got = withNul.Lookup(7);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::string("nul\0inside", 10));
}

TEST(VoiceLineTable, BuiltInTableHasEveryVoiceOfTheGame) {
    const auto& table = CVoiceLineTable::BuiltIn();
    const auto list = FillVoiceList(table);
    // 10000 to 13757 without a gap is 3758 voices.
    ASSERT_EQ(list.size(), 3758u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list[i].m_nVoiceId, 10000 + static_cast<int>(i));
    }
    // The subtitles are the game's: the program's own table has none, and
    // no stand-in text that a view would have to recognise.
    EXPECT_EQ(list.front().m_strText, "10000 - ");
    EXPECT_EQ(list.back().m_strText, "13757 - ");
    EXPECT_TRUE(list.back().VoiceLine().empty());

    // Present with an empty text; a missing ID would not compare equal to "".
    EXPECT_EQ(table.Lookup(14000), "");
    EXPECT_FALSE(table.Lookup(101));  // the About item is the window's string
    EXPECT_FALSE(table.Lookup(13758));
}

TEST(VoiceLineTable, AVoiceIdIsOneOfTheTablesIdsAsItsDecimalDigits) {
    const auto& table = CVoiceLineTable::BuiltIn();
    // Spelling matters as well as value: "010000" and "+10000" are refused although both amount to
    // 10000. 13999 lies in the list's range but is not in this table.
    const std::pair<const char*, bool> cases[] = {
        {"10000", true},   {"13757", true},     {"14000", true},
        {"13758", false},  {"13999", false},    {"9999", false},
        {"99999", false},  {"12345678", false}, {"-5", false},
        {"0", false},      {"", false},         {"010000", false},
        {"+10000", false}, {" 10000", false},   {"10000 ", false},
        {"10000x", false}, {"-10000", false},   {"99999999999999999999", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(table.IsVoiceLineId(text), expected) << text;
    }
    // Another table, other IDs.
    EXPECT_TRUE(CVoiceLineTable::FromText("7\tseven\n").IsVoiceLineId("7"));
    // The answer comes from the table asked: 10000 is no voice of one that holds just 7.
    EXPECT_FALSE(CVoiceLineTable::FromText("7\tseven\n").IsVoiceLineId("10000"));
}

}  // namespace
}  // namespace jibeloom
