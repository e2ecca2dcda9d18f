/*
 * Checks the reading and rewriting of taunt lines in a configuration file, working on byte strings
 * in memory. ReadTauntBytes fills a CTauntSlots from the bytes, and RewriteTauntBytes takes such
 * slots back and returns the new bytes with a count of changed lines, or the index of a slot whose
 * text it refuses. The tables hold reader and rewriter to one idea of where a line ends and which
 * text is its value. The rewrite tests compare whole files, so a byte lost or added anywhere shows
 * up.
 */
#include "config/TauntText.h"

#include <gtest/gtest.h>

#include <string>

namespace jibeloom {
namespace {

using namespace std::string_literals;

// The slot starts with a marker text, so a line that sets nothing can be told from one that sets
// an empty or zero value.
std::string ReadDM0(const std::string& bytes) {
    CTauntSlots slots;
    slots.m_strTauntDM0 = "unchanged";
    ReadTauntBytes(bytes, slots);
    return slots.m_strTauntDM0;
}

TEST(TauntText, ValueIsParsedAsAnInteger) {
    struct Case {
        std::string line;
        std::string dm0;
    };
    // Blanks before the number are skipped and reading stops at the first character that is no
    // digit, so 12x34 gives 12. The result is the number printed anew: 00042 becomes 42 and +7
    // becomes 7. Values outside 32 bits are clamped to the nearest limit, so 2147483648 gives
    // 2147483647. Digits behind empty quotes or behind a letter do not count as the value.
    const Case cases[] = {
        {"\"TauntDM0\" \"13757\"", "13757"},
        {"\"TauntDM0\"\t\"13757\"", "13757"},
        {"\"TauntDM0\"   \"13757\"", "13757"},
        {"\"TauntDM0\" \"00042\"", "42"},
        {"\"TauntDM0\" \"113757\"", "113757"},
        {"\"TauntDM0\" \"13757\" ", "13757"},
        {"\"TauntDM0\" \"13757\"  \t", "13757"},
        {"\"TauntDM0\" 13757", "13757"},
        {"\"TauntDM0\"13757", "13757"},
        {"\"TauntDM0\" \"123\"", "123"},
        {"\"TauntDM0\" \"-1\"", "-1"},
        {"\"TauntDM0\" \"+7\"", "7"},
        {"\"TauntDM0\" \"-0\"", "0"},
        {"\"TauntDM0\" \"12x34\"", "12"},
        {"\"TauntDM0\" \" 42\"", "42"},
        {"\"TauntDM0\" \"2147483647\"", "2147483647"},
        {"\"TauntDM0\" \"2147483648\"", "2147483647"},
        {"\"TauntDM0\" \"-2147483648\"", "-2147483648"},
        {"\"TauntDM0\" \"-99999999999999999999999\"", "-2147483648"},
        // No digits: the slot keeps what it had.
        {"\"TauntDM0\" \"\"", "unchanged"},
        {"\"TauntDM0\"", "unchanged"},
        {"\"TauntDM0\" \"-\"", "unchanged"},
        {"\"TauntDM0\" \"\"42", "unchanged"},
        {"\"TauntDM0\" x42", "unchanged"},
        {"\"TauntDM0\" \"\0"
         "42\""s,
         "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadDM0(c.line), c.dm0);
        // The same line with its end attached must give the same value, so neither CR nor LF may
        // reach the number.
        EXPECT_EQ(ReadDM0(c.line + "\r\n"), c.dm0);
    }
}

TEST(TauntText, ReadingFindsEveryLineWhateverItsEnd) {
    const std::string crlf =
        "bind x\r\n\"TauntDM1\" \"10001\"\r\n\"TauntHARM2\" \"10002\"\r\n\"TauntUnity3\" \"10003\"";
    std::string lf = crlf;
    // Erasing one byte at the match drops the CR and leaves the LF in its place; the loop ends
    // once no pair is left.
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) {
        lf.erase(p, 1);
    }
    // The first two variants end right after the last value, the other two have a line end there.
    for (const std::string& bytes : {crlf, lf, crlf + "\r\n", lf + "\n"}) {
        CTauntSlots slots;
        ReadTauntBytes(bytes, slots);
        EXPECT_EQ(slots.m_strTauntDM1, "10001");
        EXPECT_EQ(slots.m_strTauntHARM2, "10002");
        EXPECT_EQ(slots.m_strTauntUnity3, "10003");  // last line, no line end
        // The input has no line for this key, so the slot keeps the empty text it was constructed
        // with.
        EXPECT_EQ(slots.m_strTauntDM0, "");
    }
}

TEST(TauntText, ReadingEdgeCases) {
    EXPECT_EQ(ReadDM0(""), "unchanged");
    EXPECT_EQ(ReadDM0("bind a \"jump\"\r\nname \"x\"\r\n"), "unchanged");
    // The last line of a key decides.
    EXPECT_EQ(ReadDM0("\"TauntDM0\" \"10000\"\r\nx\r\n\"TauntDM0\" \"13757\"\r\n"), "13757");
    // ...unless it has no value.
    EXPECT_EQ(ReadDM0("\"TauntDM0\" \"10000\"\r\n\"TauntDM0\" \"\"\r\n"), "10000");
    // A key must stand at the very start of its line and match in case: the first line has a blank
    // before it, the second is in lower case.
    EXPECT_EQ(ReadDM0(" \"TauntDM0\" \"13757\"\r\n\"tauntdm0\" \"13757\"\r\n"), "unchanged");
    // A byte-order mark counts only at the very start of the file.
    EXPECT_EQ(ReadDM0("\xEF\xBB\xBF\"TauntDM0\" \"13757\""), "13757");
    // One mark is skipped. The second then stands before the key, which is no longer at the start
    // of its line.
    EXPECT_EQ(ReadDM0("\xEF\xBB\xBF\xEF\xBB\xBF\"TauntDM0\" \"13757\""), "unchanged");
    EXPECT_EQ(ReadDM0("x\n\xEF\xBB\xBF\"TauntDM0\" \"13757\""), "unchanged");
}

TEST(TauntText, LinesEndAtCrLfLfOrALoneCrAndKeepTheirEnds) {
    // Slots DM0 and HARM1 go from 10000 and 10001 to 13757 and 13001; nothing
    // else may change, and no line may swallow the next.
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // Builds a four-line file in which %1 and %2 stand for the two values. The end of the last
    // line is passed separately, so that it can be missing while the other lines keep theirs.
    const auto file = [](const char* end, const char* last) {
        return "\"TauntDM0\" \"%1\"" + std::string(end) + "bind a \"jump\"" + end +
               "\"TauntHARM1\" \"%2\"" + end + "name x" + last;
    };
    // Each placeholder is two characters long and must occur in the text: with no match, replace
    // would get npos as its position and throw.
    const auto with = [](std::string text, const char* v1, const char* v2) {
        text.replace(text.find("%1"), 2, v1);
        text.replace(text.find("%2"), 2, v2);
        return text;
    };
    // In the mixed case CR CR LF is a lone CR followed by CR LF, which makes an empty line, and LF
    // CR is two ends as well. Where a CR falls inside the quotes, the value 10000 has no closing
    // quote; the rewrite supplies one before the CR and still finds HARM1 on the next line.
    const Case cases[] = {
        {"CR LF", with(file("\r\n", "\r\n"), "10000", "10001"),
         with(file("\r\n", "\r\n"), "13757", "13001")},
        {"LF", with(file("\n", "\n"), "10000", "10001"), with(file("\n", "\n"), "13757", "13001")},
        {"lone CR, the last line too", with(file("\r", "\r"), "10000", "10001"),
         with(file("\r", "\r"), "13757", "13001")},
        {"no end after the last line", with(file("\r", ""), "10000", "10001"),
         with(file("\r", ""), "13757", "13001")},
        {"mixed, CR CR LF and LF CR",
         "\"TauntDM0\" \"10000\"\r\r\nbind a\n\r\"TauntHARM1\" \"10001\"\r",
         "\"TauntDM0\" \"13757\"\r\r\nbind a\n\r\"TauntHARM1\" \"13001\"\r"},
        {"CR inside the quotes ends the line", "\"TauntDM0\" \"10000\r\"TauntHARM1\" \"10001\"\r\n",
         "\"TauntDM0\" \"13757\"\r\"TauntHARM1\" \"13001\"\r\n"},
        {"byte-order mark before the first key",
         "\xEF\xBB\xBF" + with(file("\r\n", ""), "10000", "10001"),
         "\xEF\xBB\xBF" + with(file("\r\n", ""), "13757", "13001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the same bytes first shows that the reader splits the lines as the rewriter
        // does.
        CTauntSlots read;
        ReadTauntBytes(c.before, read);
        EXPECT_EQ(read.m_strTauntDM0, "10000");
        EXPECT_EQ(read.m_strTauntHARM1, "10001");

        CTauntSlots slots;
        slots.m_strTauntDM0 = "13757";
        slots.m_strTauntHARM1 = "13001";
        slots.m_strTauntUnity2 = "13002";  // no line: nothing added
        const CTauntRewrite rewrite = RewriteTauntBytes(c.before, slots);
        EXPECT_EQ(rewrite.bytes, c.after);
        EXPECT_EQ(rewrite.changedLines, 2u);
    }
}

TEST(TauntText, LongLinesAreReadWhole) {
    // The rest of a long line is no line of its own, so a key past byte 99
    // sets nothing, and the value of a long taunt line is read in full.
    const std::string padding(120, ' ');
    EXPECT_EQ(ReadDM0("\"TauntDM0\"" + padding + "\"13757\"\r\n"), "13757");
    // The key begins at byte 99, where a reader taking 99 bytes at a time would start a new piece
    // and mistake it for a line.
    EXPECT_EQ(ReadDM0(std::string(99, 'x') + "\"TauntDM0\" \"13757\"\r\n"), "unchanged");
    // The quoted number far behind the value must not replace it.
    EXPECT_EQ(ReadDM0("\"TauntDM0\" \"10000\" // " + std::string(200, '#') + " \"13757\"\n"),
              "10000");
}

TEST(TauntText, VoiceIdTextIsWhatPercentIGives) {
    // Both limits of a 32-bit integer belong to the accepted range.
    for (const char* good : {"0", "13757", "-1", "2147483647", "-2147483648"}) {
        EXPECT_TRUE(IsVoiceIdText(good)) << good;
    }
    // Reading would accept some of these, such as 00042, but printing the number gives 42, a
    // different text. The last one would put a second taunt line into the file.
    for (const char* bad : {"", "00042", "+1", "-0", " 1", "1 ", "\"1\"", "12x", "2147483648",
                            "1\r\n\"TauntDM1\" \"2\""}) {
        EXPECT_FALSE(IsVoiceIdText(bad)) << bad;
    }
}

// One file before and after a save in which DM0 is the only slot that can hold a value.
struct RewriteCase {
    const char* what;
    std::string before;
    std::string dm0;  // the slot's value for the save
    std::string after;
};

TEST(TauntText, RewriteReplacesOnlyTheTextOfChangedTauntLines) {
    // A changed line gets its key, one blank and the value in quotes, whatever stood between them
    // before: a tab or three blanks become one blank. Lines are compared by their number and not
    // by their spelling, so 00042 stays when the slot holds 42. In the case with two lines for one
    // key, the first goes from 1 to 2 and the second already agrees.
    const RewriteCase cases[] = {
        {"same length, CR LF kept", "a\r\n\"TauntDM0\" \"10000\"\r\nb\r\n", "13757",
         "a\r\n\"TauntDM0\" \"13757\"\r\nb\r\n"},
        {"longer value grows the file", "\"TauntDM0\" \"42\"\r\nb\r\n", "13757",
         "\"TauntDM0\" \"13757\"\r\nb\r\n"},
        {"shorter value shrinks it", "\"TauntDM0\" \"113757\"\r\nb\r\n", "7",
         "\"TauntDM0\" \"7\"\r\nb\r\n"},
        {"LF alone is kept", "\"TauntDM0\" \"10000\"\nb\n", "13757", "\"TauntDM0\" \"13757\"\nb\n"},
        {"last line without line end", "a\n\"TauntDM0\" \"10000\"", "13757",
         "a\n\"TauntDM0\" \"13757\""},
        {"line without value gets one", "\"TauntDM0\"\r\n", "13757", "\"TauntDM0\" \"13757\"\r\n"},
        // Whatever follows the value stays: after its closing quote, or after
        // its last digit when it has none.
        {"comment after the value", "\"TauntDM0\" \"10000\" // mine\r\n", "13757",
         "\"TauntDM0\" \"13757\" // mine\r\n"},
        {"another setting after it", "\"TauntDM0\"\t\"10000\";bind x \"y\"\n", "13757",
         "\"TauntDM0\" \"13757\";bind x \"y\"\n"},
        {"value without quotes", "\"TauntDM0\"   10000 ; old\r\n", "13757",
         "\"TauntDM0\" \"13757\" ; old\r\n"},
        {"all within the quotes is the value", "\"TauntDM0\" \"12x34\" tail\n", "13757",
         "\"TauntDM0\" \"13757\" tail\n"},
        {"empty quotes", "\"TauntDM0\" \"\"42 tail", "13757", "\"TauntDM0\" \"13757\"42 tail"},
        {"no closing quote", "\"TauntDM0\" \"10000 // c\n", "13757",
         "\"TauntDM0\" \"13757\" // c\n"},
        {"no value keeps all after the key", "\"TauntDM0\" // none\r\n", "13757",
         "\"TauntDM0\" \"13757\" // none\r\n"},
        {"long line", "\"TauntDM0\" \"1\"" + std::string(150, 'z') + "\r\nb", "2",
         "\"TauntDM0\" \"2\"" + std::string(150, 'z') + "\r\nb"},
        {"every differing line of a key", "\"TauntDM0\" \"1\"\r\n\"TauntDM0\" \"2\"\r\n", "2",
         "\"TauntDM0\" \"2\"\r\n\"TauntDM0\" \"2\"\r\n"},
        // Same value, other spelling: left exactly as it is.
        {"leading zeros", "\"TauntDM0\" \"00042\"\r\n", "42", "\"TauntDM0\" \"00042\"\r\n"},
        {"no quotes, extra blanks", "\"TauntDM0\"\t 42   \r\n", "42", "\"TauntDM0\"\t 42   \r\n"},
        // An empty slot writes nothing.
        {"empty slot", "\"TauntDM0\" \"10000\"\r\n", "", "\"TauntDM0\" \"10000\"\r\n"},
        // Keys without a line are not added; odd bytes elsewhere survive.
        {"no taunt line", "bind \xff\x00 x\r\r\n\n"s, "13757", "bind \xff\x00 x\r\r\n\n"s},
        {"empty file", "", "13757", ""},
        {"look-alikes untouched", " \"TauntDM0\" \"1\"\r\n\"tauntdm0\" \"1\"\r\n", "2",
         " \"TauntDM0\" \"1\"\r\n\"tauntdm0\" \"1\"\r\n"},
        {"mark inside the file is no mark", "x\n\xEF\xBB\xBF\"TauntDM0\" \"1\"", "2",
         "x\n\xEF\xBB\xBF\"TauntDM0\" \"1\""},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTauntSlots slots;
        slots.m_strTauntDM0 = c.dm0;
        const CTauntRewrite rewrite = RewriteTauntBytes(c.before, slots);
        ASSERT_FALSE(rewrite.badSlot);
        EXPECT_EQ(rewrite.bytes, c.after);
        // The count must be zero exactly when the bytes came back as they were.
        EXPECT_EQ(rewrite.changedLines == 0, c.before == c.after);
    }
}

TEST(TauntText, WellFormedFileKeepsItsLengthAndSavesTwiceTheSame) {
    std::string before = "// taunts\r\n";
    CTauntSlots slots;
    // All old and new values have five digits, which is why the file's size must not change below.
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        before += FormatTauntLine(kTauntSlots[i].key, std::to_string(10000 + i)) + "\r\n";
        slots.Slot(i) = std::to_string(13000 + i);
    }
    before += "bind q quit\r\n";
    const CTauntRewrite first = RewriteTauntBytes(before, slots);
    EXPECT_EQ(first.changedLines, kTauntSlotCount);
    EXPECT_EQ(first.bytes.size(), before.size());
    // The value 13006 ties HARM2 to index 6 of the slot table; the line ends around it show that
    // the line stands whole between its neighbours.
    EXPECT_NE(first.bytes.find("\r\n\"TauntHARM2\" \"13006\"\r\n"), std::string::npos);

    // Saving the same slots again must find nothing that differs.
    const CTauntRewrite second = RewriteTauntBytes(first.bytes, slots);
    EXPECT_EQ(second.changedLines, 0u);
    EXPECT_EQ(second.bytes, first.bytes);

    CTauntSlots back;
    ReadTauntBytes(second.bytes, back);
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        EXPECT_EQ(back.Slot(i), slots.Slot(i)) << kTauntSlots[i].name;
    }
}

TEST(TauntText, SlotThatHoldsNoVoiceIdStopsTheRewrite) {
    CTauntSlots slots;
    slots.m_strTauntDM0 = "13757";
    slots.m_strTauntUnity1 = "1\r\n\"TauntDM1\" \"2";  // would forge a line
    const CTauntRewrite rewrite = RewriteTauntBytes("\"TauntUnity1\" \"1\"\r\n", slots);
    // The assertion must come first, since the next line dereferences the optional. The index it
    // holds refers to kTauntSlots.
    ASSERT_TRUE(rewrite.badSlot.has_value());
    EXPECT_EQ(kTauntSlots[*rewrite.badSlot].name, "Unity1");
}

}  // namespace
}  // namespace jibeloom
