// Generated files and slot values, checked against the plain model in
// TauntOracle.h: a save replaces exactly the taunt lines whose value differs,
// and reading the result back gives the saved values.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include "TauntOracle.h"
#include "config/TauntConfig.h"
#include "config/TauntText.h"
#include "support/EnglishText.h"
#include "support/FileClocks.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace oracle = test::oracle;

// Draws random config files and slot values for the tests below. All draws advance the one engine
// m_random, so a seed fixes the sequence of cases, and adding or removing a draw anywhere changes
// the cases that follow. Slots takes the file that File built, because some of its values have to
// equal what that file already holds.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    int Between(int low, int high) {
        // Both bounds are inclusive, so callers that index an array pass its size minus one.
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    // Chance(30) is true for draws 1 to 30 out of 100; 0 would never be true and 100 always.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // The bytes may include NUL, quotes and line ends, so one generated line can turn into several
    // in the file.
    std::string RandomBytes(int maxLength) {
        std::string s(static_cast<std::size_t>(Between(0, maxLength)), '\0');
        for (char& c : s) {
            // The standard distribution is not defined for char types, so an int is drawn and
            // narrowed.
            c = static_cast<char>(Between(0, 255));
        }
        return s;
    }

    // The upper bound 11 relies on kKeys having twelve entries; a thirteenth would never be drawn.
    std::string_view AnyKey() { return oracle::kKeys[Between(0, 11)].text; }

    // Gives plain numbers as well as spellings a parser can trip over, down to no digits at all.
    std::string Number() {
        switch (Between(0, 5)) {
            case 0:
                return std::to_string(Between(10000, 13757));
            case 1:
                return std::to_string(Between(INT_MIN, INT_MAX));
            // Leading zeros: "00" before 42 gives "0042", the same number in different bytes.
            case 2:
                return std::string(static_cast<std::size_t>(Between(1, 4)), '0') +
                       std::to_string(Between(0, 99999));
            case 3:
                return (Chance(50) ? "-" : "+") + std::to_string(Between(0, 20000));
            case 4:
                // Even the shortest, 9999999999, is above the largest 32-bit int, 2147483647.
                return std::string(static_cast<std::size_t>(Between(10, 30)), '9');
            default:
                return Chance(50) ? "" : "-";
        }
    }

    std::string Separator() {
        static const char* const kSeparators[] = {" ", "", "\t", "   ", " \t "};
        return kSeparators[Between(0, 4)];
    }

    // Cases 0 and 1 share one branch, so about a fifth of the lines are plain ones. The line end
    // is left to File.
    std::string Line() {
        const std::string key(AnyKey());
        switch (Between(0, 9)) {
            case 0:
            case 1:
                return key + " \"" + std::to_string(Between(10000, 13757)) + "\"";
            case 2: {  // odd but readable spellings
                const bool quoted = Chance(60);
                // An opening quote stays unclosed in about one of five quoted values, and an
                // unquoted value never gets a closing one.
                return key + Separator() + (quoted ? "\"" : "") + Number() +
                       (quoted && Chance(80) ? "\"" : "") + (Chance(30) ? "  " : "") +
                       (Chance(20) ? RandomBytes(8) : "") + (Chance(20) ? " // \"mine\"" : "");
            }
            case 3:
                return Chance(50) ? key : key + " \"\"";
            case 4: {  // almost a key
                std::string near = key;
                switch (Between(0, 4)) {
                    case 0:
                        // Flipping bit 0x20 swaps the case of a letter, 'T' to 't', and turns any
                        // other byte into a different one, so the key no longer matches exactly.
                        near[static_cast<std::size_t>(
                            Between(0, static_cast<int>(near.size()) - 1))] ^= 0x20;
                        break;
                    case 1:
                        near.pop_back();
                        break;
                    case 2:
                        near = " " + near;
                        break;
                    case 3:
                        near = near.substr(1);
                        break;
                    default:
                        // The extra 0 goes before the last character, so a closing quote stays in
                        // place and only the name inside it grows.
                        near.insert(near.size() - 1, "0");
                        break;
                }
                return near + " \"" + Number() + "\"";
            }
            case 5: {  // long lines
                if (Chance(50)) {
                    return key + std::string(static_cast<std::size_t>(Between(90, 200)), ' ') +
                           "\"" + Number() + "\"";
                }
                return key + " \"" + Number() + "\"" + RandomBytes(200);
            }
            case 6:
                return RandomBytes(150);
            case 7:
                return "";
            case 8:
                // The key is whole here but not at the start of the line, where a match has to
                // begin.
                return std::string(static_cast<std::size_t>(Between(95, 105)), 'x') + key +
                       " \"1\"";
            default:
                // With "\n" as the line end, the added "\r" makes a "\r\n" pair; with "\r\n" it
                // leaves a stray "\r" before it.
                return "bind " + std::to_string(Between(0, 9)) + " \"say hi\"" +
                       (Chance(20) ? "\r" : "");
        }
    }

    std::string LineEnd() {
        static const char* const kEnds[] = {"\r\n", "\n", "\r"};
        return kEnds[Between(0, 2)];
    }

    std::string File() {
        // One file in ten starts with the UTF-8 byte order mark, even when no lines follow.
        std::string bytes = Chance(10) ? "\xEF\xBB\xBF" : "";
        const int lines = Between(0, 25);
        // Most files keep to one kind of line end; some mix them.
        const std::string end = LineEnd();
        const bool mixed = Chance(30);
        for (int i = 0; i < lines; ++i) {
            bytes += Line();
            // The last line goes without an end in about 30 percent of the files that have lines.
            if (i + 1 < lines || Chance(70)) {
                bytes += mixed ? LineEnd() : end;
            }
        }
        return bytes;
    }

    // Each slot is drawn independently, so one save can mix slots to skip, to leave equal and to
    // change.
    CTauntSlots Slots(const std::string& file) {
        const CTauntSlots inFile = oracle::Read(file, {});
        CTauntSlots slots;
        for (const oracle::Key& key : oracle::kKeys) {
            std::string& slot = slots.*(key.member);
            switch (Between(0, 4)) {
                case 0:
                    break;  // empty: the file had no line for it
                case 1:
                    // This is empty too when the model read no value for the key.
                    slot = inFile.*(key.member);  // the same value: nothing to write
                    break;
                case 2:
                    slot = std::to_string(Between(10000, 13757));
                    break;
                case 3:
                    slot = std::to_string(Between(INT_MIN, INT_MAX));
                    break;
                default:
                    slot = std::to_string(Between(-5, 5));
                    break;
            }
        }
        return slots;
    }

private:
    std::mt19937 m_random;
};

// The ASSERT macros return from this function only, so a caller in a loop has to check
// HasFatalFailure itself.
void CheckSave(const std::string& file, const CTauntSlots& slots) {
    const oracle::Rewrite expected = oracle::Save(file, slots);
    const CTauntRewrite actual = RewriteTauntBytes(file, slots);
    // Slots gives only empty strings, integers and values the model read from the file, and none
    // of these may be refused.
    ASSERT_FALSE(actual.badSlot);
    ASSERT_EQ(actual.bytes, expected.bytes);
    ASSERT_EQ(actual.changedLines, expected.changedLines);

    // Reading agrees with the model, before and after the save.
    CTauntSlots read;
    ReadTauntBytes(file, read);
    ASSERT_TRUE(oracle::SameSlots(read, oracle::Read(file, {})));
    CTauntSlots back;
    ReadTauntBytes(actual.bytes, back);
    ASSERT_TRUE(oracle::SameSlots(back, oracle::Read(actual.bytes, {})));
    for (const oracle::Key& key : oracle::kKeys) {
        const std::string& saved = slots.*(key.member);
        // A value comes back only if it is not empty and its key has a line. With "20000" in a
        // slot whose key is missing from the file, the slot must read as it did before the save.
        if (!saved.empty() && oracle::HasLine(file, key.member)) {
            ASSERT_EQ(back.*(key.member), saved) << key.text;
        } else {
            ASSERT_EQ(back.*(key.member), read.*(key.member)) << key.text;
        }
    }
    // A second save has nothing left to do.
    const CTauntRewrite again = RewriteTauntBytes(actual.bytes, slots);
    ASSERT_EQ(again.changedLines, 0u);
    ASSERT_EQ(again.bytes, actual.bytes);
}

TEST(TauntProperty, SaveMatchesTheModelOnGeneratedFiles) {
    Generator generate(20261222);
    for (int i = 0; i < 4000; ++i) {
        const std::string file = generate.File();
        const CTauntSlots slots = generate.Slots(file);
        SCOPED_TRACE("case " + std::to_string(i));
        CheckSave(file, slots);
        // Stops at the first failing case, whose number the trace gives; the fixed seed produces
        // it again.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(TauntProperty, FilesOnDiskMatchTheModel) {
    // The same property through LoadTaunts and SaveTaunts, on fewer cases,
    // since every changing save reaches the disk.
    Generator generate(7);
    test::TempDir dir;
    const auto path = dir.path() / "autoexec.cfg";
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const std::string file = generate.File();
        // Binary mode keeps the line ends as generated on Windows, and trunc drops what the
        // previous case saved. The temporary stream closes at the end of this statement, so the
        // file is complete before SaveTaunts opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        CTauntSlots slots = generate.Slots(file);
        // Each file is new: a save by the system's clock would wait for it to settle.
        CTauntConfig::Options options;
        options.clock = &test::SettledFileClock::Instance();
        const CTauntConfig config(std::move(options));
        const CTauntSaveResult result = config.SaveTaunts(dir.str(), slots);
        // This has to hold as well when the slots leave nothing to change.
        ASSERT_TRUE(result.saved) << English(result.error);
        std::ifstream in(path, std::ios::binary);
        // The stream buffer iterators copy raw bytes without skipping white space, and the empty
        // braces stand for the end iterator.
        const std::string saved(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(saved, oracle::Save(file, slots).bytes);

        const CTauntLoadResult back = config.LoadTaunts(dir.str());
        ASSERT_TRUE(back.taunts);
        // Compared with the model's reading of the saved bytes rather than with slots, since empty
        // slots and keys without a line were not written.
        ASSERT_TRUE(oracle::SameSlots(*back.taunts, oracle::Read(saved, {})));
    }
}

}  // namespace
}  // namespace jibeloom
