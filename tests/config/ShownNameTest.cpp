#include "config/ShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace jibeloom {
namespace {

TEST(ShownName, ControlCharactersAreEscapedAndNothingElse) {
    using namespace std::string_literals;
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"/games/Vantelle/", "/games/Vantelle/"},
        {"", ""},
        {"/games/\x1b[31mred\x1b[0m/", "/games/\\x1b[31mred\\x1b[0m/"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x01\x1f\x7f"s, "\\x01\\x1f\\x7f"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"\x20~", " ~"},  // the printable ends of ASCII
        // Backslashes stay, so that Windows paths read as they are.
        {R"(C:\Games\Vantelle\new)", R"(C:\Games\Vantelle\new)"},
        // C1 controls in UTF-8 (CSI among them); the letters around them stay.
        {"x\xc2\x9b"s + "31m\xc2\x80\xc2\x9f", "x\\u009b31m\\u0080\\u009f"},
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac", "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac"},
        // Bytes that are no UTF-8 are left to the display.
        {"caf\xe9/\xff\x9b", "caf\xe9/\xff\x9b"},
        {"end\xc2", "end\xc2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace jibeloom
