#include "app/WineRegistry.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace jibeloom {
namespace {

const std::vector<std::string> kKeys = {R"(Software\Wow6432Node\Maker\Game)",
                                        R"(Software\Maker\Game)"};

std::vector<std::optional<std::string>> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadWineRegistryStrings(in, kKeys, "Dir");
}

// The value of the plain key for a file whose game section holds `valueLine`.
std::optional<std::string> ValueOf(const std::string& valueLine) {
    return Read("WINE REGISTRY Version 2\n\n[Software\\\\Maker\\\\Game] 1700000000\n" + valueLine +
                "\n")[1];
}

TEST(WineRegistryTest, DecodesTheFileEscapes) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {R"("Dir"="C:\\Games\\Vantelle")", R"(C:\Games\Vantelle)"},
        {R"("Dir"="say \"hi\"")", R"(say "hi")"},
        {R"("Dir"="caf\xe9!")", "caf\xc3\xa9!"},            // short hex form
        {R"("Dir"="\x00e9t\x00e9")", "\xc3\xa9t\xc3\xa9"},  // four digits before a hex letter
        {R"("Dir"="\x4e2d\x6587")", "\xe4\xb8\xad\xe6\x96\x87"},
        {R"("Dir"="\xd83c\xdfae")", "\xf0\x9f\x8e\xae"},  // a surrogate pair
        {R"("Dir"="\xd83c!")", "\xef\xbf\xbd!"},          // a lone one
        {R"("Dir"="\101\102\x")", "ABx"},
        {R"("Dir"="a\tb\nc\[d\]")", "a\tb\nc[d]"},
        {"\"Dir\"=\"caf\xc3\xa9 \xe9\"", "caf\xc3\xa9 \xc3\xa9"},  // raw UTF-8, else Latin-1
        {R"("Dir"="first\0second")", "first"},                     // text ends at a NUL
        {R"("Dir"="")", ""},
        {"  \"dir\" = \"C:\\\\x\"\r", R"(C:\x)"},
        {R"("Dir"=str(2):"%ProgramFiles%\\Game")", R"(%ProgramFiles%\Game)"},
        {"\"Dir\"=hex(1):43,00,3a,00,5c,00,\\\n  47,00,00,00", R"(C:\G)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(c.line), std::optional<std::string>(c.value)) << c.line;
    }
}

TEST(WineRegistryTest, OnlyStringValuesOfTheGameKeysCount) {
    const char* const lines[] = {
        R"("Dir"=dword:00000001)",
        R"("Dir"=hex:43,00,3a,00)",
        R"("Dir"=str(7):"C:\\a\0C:\\b\0")",
        R"("Dir"="unterminated)",
        R"("Dir"=hex(1):43,00,zz)",
        R"("Dir"="C:\\x\)",
        R"("Dirt"="C:\\x")",
        R"(@="C:\\x")",
        R"(#"Dir"="C:\\x")",
    };
    for (const char* line : lines) {
        EXPECT_EQ(ValueOf(line), std::nullopt) << line;
    }
}

TEST(WineRegistryTest, KeysMatchWholeAndTheLastDefinitionWins) {
    const auto values = Read(R"(WINE REGISTRY Version 2
[Software\\Maker\\Game\\Sub] 1
"Dir"="sub"
[Software\\Maker] 1
"Dir"="parent"
[software\\WOW6432NODE\\maker\\game] 1
"DIR"="32"
[Software\\Other] 1
"Dir"="other"
[Software\\Maker\\Game] 1
"Dir"="first"
"Dir"="second"
[Software\\Maker\\Game
"Dir"="after a damaged key line"
)");
    EXPECT_EQ(values[0], "32");
    EXPECT_EQ(values[1], "second");
}

TEST(WineRegistryTest, BrokenContinuedValueGivesBackTheLineThatBrokeIt) {
    // A continued hex value cut short: the line that follows is read as what
    // it is, so a key line still ends the game key and a value line still counts.
    const std::string cut = "[Software\\\\Maker\\\\Game] 1\n\"Dir\"=hex(1):43,00,\\\n";
    EXPECT_EQ(Read(cut + "[Software\\\\Other] 1\n\"Dir\"=\"other\"\n")[1], std::nullopt);
    EXPECT_EQ(Read(cut + "\"Dir\"=\"ok\"\n")[1], "ok");
}

TEST(WineRegistryTest, OverlongLinesAreSkippedAndReadingGoesOn) {
    const std::string junk(kMaxWineRegistryLine + 100, 'x');
    // A giant value of the game key, and a giant key line that ends the game key.
    EXPECT_EQ(Read("[Software\\\\Maker\\\\Game] 1\n\"Dir\"=\"" + junk + "\"\n\"Dir\"=\"ok\"\n")[1],
              "ok");
    EXPECT_EQ(Read("[Software\\\\Maker\\\\Game] 1\n[" + junk + "] 1\n\"Dir\"=\"lost\"\n")[1],
              std::nullopt);
    // A last line without a newline still counts.
    EXPECT_EQ(Read("[Software\\\\Maker\\\\Game] 1\n\"Dir\"=\"end\"")[1], "end");
}

TEST(WineRegistryTest, FindsTheKeyWhereverItFallsInTheFile) {
    // The reader skips ahead to lines that hold the vendor's name; the game's
    // section lands at every place around a 64 KiB read, marker cut included.
    const std::vector<std::string> keys = {R"(Software\Wow6432Node\Long Maker Name\Game)",
                                           R"(Software\Long Maker Name\Game)"};
    const std::string head =
        "WINE REGISTRY Version 2\n[Software\\\\Vendors] 1\n\"Publisher\"=\"Long Maker Name\"\n"
        "[Software\\\\Other] 1\n\"Dir\"=\"";
    for (size_t at = 65536 - 70; at < 65536 + 10; ++at) {
        std::string text = head;
        text.append(at - text.size() - 2, 'x');
        text += "\"\n";
        ASSERT_EQ(text.size(), at);
        text += at % 2 == 0 ? "[Software\\\\Long Maker Name\\\\Game] 1\r\n"
                            : "  [SOFTWARE\\\\long MAKER name\\\\game] 1\r\n";
        text +=
            "\"Dir\"=\"found\"\r\n[Software\\\\Other\\\\Long Maker Name] 1\n\"Dir\"=\"other\"\n";
        std::istringstream in(text);
        const auto values = ReadWineRegistryStrings(in, keys, "Dir");
        EXPECT_EQ(values[0], std::nullopt) << at;
        EXPECT_EQ(values[1], "found") << at;
    }
}

TEST(WineRegistryTest, SurvivesDamagedFiles) {
    const std::string good = R"(WINE REGISTRY Version 2
[Software\\Maker\\Game] 1700000000
#time=1d9f0c2a3b4c5d6
"Dir"="C:\\Games\\Game \x00e9"
"Bin"=hex(1):43,00,3a,00,\
  5c,00
)";
    const std::string intactTail =
        "\n[Software\\\\Wow6432Node\\\\Maker\\\\Game] 1\n\"Dir\"=\"32\"\n"
        "[Software\\\\Maker\\\\Game] 1\n\"Dir\"=\"ok\"\n";
    std::mt19937 rng(20261222);
    const char alphabet[] = "[]\"\\@=:x0e9(),\n\r#; ";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 4);
                    break;
                default:
                    text.insert(at, 1, static_cast<char>(rng() % 256));
            }
            if (text.empty()) {
                text = "[";
            }
        }
        SCOPED_TRACE(text);
        // Must neither crash nor hang, nor credit a value to a key the file lacks.
        const auto values = Read(text);
        ASSERT_EQ(values[0], std::nullopt);
        if (values[1]) {
            ASSERT_EQ(values[1]->find('\0'), std::string::npos);
        }
        // Damage may lose its own lines, never an intact key that follows it.
        const auto repaired = Read(text + intactTail);
        ASSERT_EQ(repaired[0], "32");
        ASSERT_EQ(repaired[1], "ok");
    }
}

}  // namespace
}  // namespace jibeloom
