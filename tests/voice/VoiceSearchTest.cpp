// Finding voice list entries by typed digits and words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice/VoiceSearch.h"

namespace jibeloom {
namespace {

// Checks how typed text is folded, split into words and matched against voice list entries. The
// first two tests call the folding and the splitting directly; the fixture's tests query one index
// over six entries. A result holds a kind, telling how the query was taken, and rows, which are
// positions in the entry vector and not voice IDs.
std::vector<CVoiceListEntry> Entries(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<CVoiceListEntry> entries;
    for (const auto& [id, text] : lines) {
        entries.push_back({std::to_string(id) + " - " + text, id});
    }
    return entries;
}

TEST(VoiceSearchTest, FoldsCaseAccentsAndTypography) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Some literals are split in two because a hex escape takes every hex digit after it: "\x9Fe"
    // would be read as one escape, too large for a char.
    const Case cases[] = {
        {"Hello WORLD", "hello world"},
        {"Stra\xC3\x9F" "e", "strasse"},                  // ß
        {"\xE1\xBA\x9E", "ss"},                           // capital ß
        {"\xC3\x9C" "ber M\xC3\xBC" "de", "uber mude"},   // Ü, ü
        {"K\xC3\xB6nig \xC3\x85se", "konig ase"},         // ö, Å
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "lodz"},         // Latin Extended-A
        {"\xC3\x86on \xC5\x92uvre", "aeon oeuvre"},
        {"\xE2\x80\x98" "hi\xE2\x80\x99 \xE2\x80\x9C" "yo\xE2\x80\x9D", "'hi' \"yo\""},
        {"e\xCC\x81t\xC3\xA9", "ete"},                    // decomposed and precomposed é
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD1\x80\xD0\xB8"},  // Cyrillic capital
        {"2 \xC3\x97 3", "2 \xC3\x97 3"},                 // × is no letter
        {"bad \xFF\xC3 end", "bad \xFF\xC3 end"},         // invalid UTF-8 kept as bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldForSearch(c.in), c.out) << c.in;
    }
}

TEST(VoiceSearchTest, QueryWordsAreFoldedRunsOfLettersAndDigits) {
    using Words = std::vector<std::string>;
    // The typographic apostrophe folds to a plain one and stays, as it stands between letters;
    // quotes at a word's edge go, as the next check shows.
    EXPECT_EQ(SearchWords("  Don\xE2\x80\x99t   STOP, now!  "), (Words{"don't", "stop", "now"}));
    EXPECT_EQ(SearchWords("'quoted' 'x"), (Words{"quoted", "x"}));
    // Repeats are dropped after folding, so words that differ only in case count as one.
    EXPECT_EQ(SearchWords("run run RUN"), (Words{"run"}));
    EXPECT_TRUE(SearchWords(" ,.; - ").empty());
}

class VoiceSearchFindTest : public ::testing::Test {
protected:
    const std::vector<CVoiceListEntry> m_entries = Entries({
        {10000, "Run, you fools!"},             // 0
        {10001, "I'm running out of patience."},  // 1
        {10002, "Grüße aus der Straße."},         // 2
        {10010, "The brunette runs."},             // 3
        {10100, "Fools rush in; run!"},           // 4
        {11000, "Nothing to see."},                // 5
    });
    // Must stay declared after m_entries: members are initialized in order of declaration, and the
    // index is built from that vector.
    const CVoiceSearchIndex m_index{m_entries};

    std::vector<std::size_t> Rows(const char* query) const { return m_index.Find(query).rows; }
};

TEST_F(VoiceSearchFindTest, DigitsSelectTheFirstEntryWhoseIdBeginsWithThem) {
    struct Case {
        const char* query;
        std::vector<std::size_t> rows;
    };
    // "1" begins all six IDs, yet only row 0 comes back. "1001" passes over 10000 and 10001 and
    // reaches 10010 in row 3. "100000" is longer than any ID, so it finds nothing but is still a
    // Digits query.
    const Case cases[] = {
        {"1", {0}},     {"10001", {1}}, {"1001", {3}}, {" 101 ", {4}},
        {"11", {5}},    {"2", {}},      {"100000", {}},
    };
    for (const Case& c : cases) {
        const CVoiceSearchResult result = m_index.Find(c.query);
        EXPECT_EQ(result.kind, CVoiceSearchResult::Kind::Digits) << c.query;
        EXPECT_EQ(result.rows, c.rows) << c.query;
    }
}

TEST_F(VoiceSearchFindTest, WordsFindEntriesHoldingEveryWordWholeWordsFirst) {
    struct Case {
        const char* query;
        std::vector<std::size_t> rows;
    };
    // Every word must be in the same entry: "run nothing" is empty although rows 0 and 5 each hold
    // one of the two.
    const Case cases[] = {
        // Whole word "run" (0, 4), then "run" starting a word (1 running, 3 runs),
        // then inside a word (3 brunette counts once, as its best).
        {"run", {0, 4, 1, 3}},
        {"RUN fools", {0, 4}},
        {"fools run", {0, 4}},
        {"gru\xC3\x9F" "e", {2}},       // typed with ß
        {"GRUSSE strasse", {2}},        // typed without: ß matches ss, ü matches u
        {"stra", {2}},
        {"runs", {3}},
        {"i'm", {1}},
        {"run nothing", {}},
        {"xyz", {}},
        {"10010 runs", {3}},            // the ID is part of the entry's text
    };
    for (const Case& c : cases) {
        const CVoiceSearchResult result = m_index.Find(c.query);
        EXPECT_EQ(result.kind, CVoiceSearchResult::Kind::Words) << c.query;
        EXPECT_EQ(result.rows, c.rows) << c.query;
    }
}

TEST_F(VoiceSearchFindTest, BlanksAreAnEmptyQueryAndPunctuationFindsNothing) {
    EXPECT_EQ(m_index.Find("").kind, CVoiceSearchResult::Kind::Empty);
    EXPECT_EQ(m_index.Find("   ").kind, CVoiceSearchResult::Kind::Empty);
    // A dash is not blank but yields no words; having no words to look for must not count as
    // matching every entry.
    const CVoiceSearchResult dash = m_index.Find("-");
    EXPECT_EQ(dash.kind, CVoiceSearchResult::Kind::Words);
    EXPECT_TRUE(dash.rows.empty());
}

TEST_F(VoiceSearchFindTest, EqualMatchesComeInVoiceIdOrderWhateverTheRowOrder) {
    // The entry vector is a temporary, gone before Find runs, so the index has to keep what it
    // needs itself.
    const CVoiceSearchIndex reversed(Entries({{12000, "go now"}, {10500, "go there"}, {11000, "go"}}));
    // All three hold "go" as a whole word, so the IDs decide: 10500, 11000, 12000 are rows 1, 2,
    // 0.
    EXPECT_EQ(reversed.Find("go").rows, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_TRUE(CVoiceSearchIndex().Find("go").rows.empty());
}

}  // namespace
}  // namespace jibeloom
