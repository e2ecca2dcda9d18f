/*
 * Checks the conversion of code points and of UTF-16 to UTF-8 against fixed byte strings. The
 * UTF-16 table is run twice, once as char16_t units and once as little-endian bytes, and both must
 * give the same text.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jibeloom {
namespace {

TEST(Utf8, EncodesEveryLengthAtItsBounds) {
    // The rows sit on both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
    // and 0x10000.
    const struct {
        char32_t codePoint;
        std::string utf8;
    } cases[] = {
        {0x00, std::string("\0", 1)},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        // The text already there must stay, since the function appends.
        std::string out = "x";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.utf8);
    }
}

// Both spellings of UTF-16 give the same: pairs join, a lone surrogate is U+FFFD.
TEST(Utf8, ConvertsUtf16AndReplacesLoneSurrogates) {
    const struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"z\U00010437", "z\xF0\x90\x90\xB7"},                // a pair
        {std::u16string{char16_t(0xDC37), char16_t(0xD801)},  // in the wrong order
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xD801), char16_t(0xD801), char16_t(0xDC37)},  // two highs
         "\xEF\xBF\xBD\xF0\x90\x90\xB7"},
        {std::u16string{u'z', char16_t(0xDBFF)}, "z\xEF\xBF\xBD"},  // high at the end
        {std::u16string{u'a', u'\0', u'b'}, std::string("a\0b", 3)},
        {u"\u00E9\u4E2D.", "\xC3\xA9\xE4\xB8\xAD."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string fromUnits;
        AppendUtf16AsUtf8(fromUnits, c.units);
        EXPECT_EQ(fromUnits, c.utf8);

        std::vector<unsigned char> bytes;
        // Low byte first: the pair D801 DC37 becomes 01 D8 37 DC.
        for (const char16_t unit : c.units) {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
        }
        // For the empty row this is the sole byte, and it must add nothing.
        bytes.push_back(0x41);  // an odd last byte is no unit
        std::string fromBytes = ">";
        AppendUtf16LeAsUtf8(fromBytes, bytes);
        EXPECT_EQ(fromBytes, ">" + c.utf8);
    }
}

}  // namespace
}  // namespace jibeloom
