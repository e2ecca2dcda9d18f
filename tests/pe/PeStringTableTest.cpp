// The module reader on modules built from strings.rc by the MinGW-w64 tools
// and on modules written in code, whole and damaged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/PeWriter.h"
#include "pe/PeStringTable.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

using Status = PeStringTable::Status;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty vector and no error.
std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the value with its lowest byte first, as PE files store their numbers: 0x80000000 becomes
// 00 00 00 80. A position outside the module throws from at() and does not write past the vector.
void PatchLe32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A string of a table with its text copied out, so that lists from different tables can be
// compared.
struct Expected {
    std::uint32_t id;
    std::uint16_t language;
    std::string text;
};

// Keeps the order of Entries(), which the tests below index into and compare.
std::vector<Expected> Read(const PeStringTable& table) {
    std::vector<Expected> out;
    for (const PeStringTable::Entry& e : table.Entries()) {
        out.push_back({e.id, e.language, std::string(table.Text(e))});
    }
    return out;
}

// Two tables agree when they list the same strings in the same order. The sizes are compared first
// because this form of std::equal takes no end for the second list and would run past a shorter
// one.
bool SameStrings(const PeStringTable& a, const PeStringTable& b) {
    const auto x = Read(a);
    const auto y = Read(b);
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](const Expected& p, const Expected& q) {
               return p.id == q.id && p.language == q.language && p.text == q.text;
           });
}

// The filler before and after stands for the neighbours of a module inside a larger file; with
// both counts at zero the file is the module alone.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes,
                std::size_t before = 0, std::size_t after = 0) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(before, 'x');
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out << std::string(after, 'y');
}

// The cast makes both sides of the ID comparison unsigned, since the tests pass plain int
// literals.
MATCHER_P3(IsString, id, language, text, "") {
    return arg.id == static_cast<std::uint32_t>(id) && arg.language == language &&
           arg.text == std::string(text);
}

// The parameter is the file name of a module in the fixture folder, so each test here runs once
// for every module named in the instantiation below.
class FixtureModule : public ::testing::TestWithParam<const char*> {
protected:
    std::string Path() const { return std::string(JIBELOOM_PE_FIXTURES) + "/" + GetParam(); }
};

TEST_P(FixtureModule, GivesEveryNonEmptyStringInTheChosenLanguage) {
    const PeStringTable table = PeStringTable::FromFile(Path());
    ASSERT_EQ(table.GetStatus(), Status::Ok) << table.Reason();
    EXPECT_TRUE(table.Reason().empty());
    const std::vector<Expected> strings = Read(table);
    // The eight are 101, 10000, 10001, 10003, 10015, 10016, 10017 and 10032; empty strings get no
    // entry. IDs come in blocks of 16, so 10000 to 10015 share one block, and the language is
    // chosen for each block by itself. That is why one module yields US English, neutral and
    // German strings.
    ASSERT_EQ(strings.size(), 8u);
    EXPECT_THAT(strings[0], IsString(101, 0x409, "&About the fixture..."));
    EXPECT_THAT(strings[1], IsString(10000, 0x409, "The lighthouse keeper waves from the rocks."));
    EXPECT_THAT(strings[2], IsString(10001, 0x409,
                                     "\u2018Single\u2019 and \u201Cdouble\u201D quotes, "
                                     "\u00DF, \u00FC and \u00F6."));
    // 10002 is empty and 10004 exists only in the German block, which is not taken.
    EXPECT_EQ(strings[3].id, 10003u);
    // The size counts bytes of UTF-8, not characters.
    EXPECT_EQ(strings[3].text.size(), 1101u);
    EXPECT_EQ(strings[3].text.substr(0, 16), "This is the long");
    EXPECT_EQ(strings[3].text.back(), '.');
    EXPECT_THAT(strings[4], IsString(10015, 0x409, "Last of the first block."));
    EXPECT_THAT(strings[5],
                IsString(10016, 0, "Greetings from the harbour, said without a language."));
    EXPECT_THAT(strings[6], IsString(10017, 0, "Neutral, too."));
    EXPECT_THAT(strings[7], IsString(10032, 0x407, "Moin aus dem Hafen."));
    EXPECT_EQ(table.Find(10017), "Neutral, too.");
    // Find gives an empty text both for a string that is empty and for one that the table does not
    // have.
    EXPECT_EQ(table.Find(10002), "");
    EXPECT_EQ(table.Find(10004), "");
}

TEST_P(FixtureModule, ReadsTheSameFromMemoryAndFromARangeOfALargerFile) {
    const std::vector<unsigned char> bytes = ReadFileBytes(Path());
    const PeStringTable fromFile = PeStringTable::FromFile(Path());
    const PeStringTable fromBytes = PeStringTable::FromBytes(bytes);
    ASSERT_EQ(fromBytes.GetStatus(), Status::Ok);

    // As an archive holds it: other bytes before and after.
    test::TempDir dir;
    const std::string packed = dir.str() + "/packed.bin";
    // The odd offset 777 makes sure that positions are taken from the start of the range and not
    // from the start of the file, and that nothing relies on their alignment.
    WriteBytes(packed, bytes, 777, 333);
    const PeStringTable fromRange = PeStringTable::FromFile(packed, 777, bytes.size());
    ASSERT_EQ(fromRange.GetStatus(), Status::Ok) << fromRange.Reason();
    EXPECT_TRUE(SameStrings(fromFile, fromBytes));
    EXPECT_TRUE(SameStrings(fromFile, fromRange));
}

// A large table far from the headers, with strings that are not ASCII among
// them, reads from a file as it does from memory, whole and as a range of a
// larger file.
TEST(PeStringTable, LargeTableReadsTheSameFromAFileAsFromMemory) {
    PeWriter writer(PeWriter::Kind::Pe32Plus);
    writer.SetFiller(100000);  // the resources far from the headers
    std::vector<std::pair<std::uint32_t, std::string>> expected;
    for (std::uint32_t i = 0; i < 4000; ++i) {
        // Length and letter change from one string to the next, so text taken from a neighbour
        // would be noticed. String 30, for instance, gets 50 times the letter e: 20 + 30 % 97 and
        // 'a' + 30 % 26.
        std::string text = "Line " + std::to_string(i) + " " +
                           std::string(20 + i % 97, static_cast<char>('a' + i % 26));
        if (i % 7 == 0) {
            text += " \u201Cquoted\u201D \u00FC";
        }
        if (i % 13 == 0) {
            text += std::string(150, 'x');  // a length that is no ASCII unit
        }
        writer.AddString(1000 + i, text);
        expected.emplace_back(1000 + i, text);
    }
    const std::vector<unsigned char> bytes = writer.Build();
    // Guards the test itself: with a small table it would no longer show anything about large
    // ones.
    ASSERT_GT(bytes.size(), 600u * 1024);

    const PeStringTable fromBytes = PeStringTable::FromBytes(bytes);
    ASSERT_EQ(fromBytes.GetStatus(), Status::Ok) << fromBytes.Reason();
    ASSERT_EQ(fromBytes.Entries().size(), expected.size());
    for (const auto& [id, text] : expected) {
        // An assertion and not an expectation, so that a broken reader stops at the first wrong
        // string and does not report thousands.
        ASSERT_EQ(fromBytes.Find(id), text) << "string " << id;
    }

    test::TempDir dir;
    const std::string module = dir.str() + "/module.dll";
    const std::string packed = dir.str() + "/packed.bin";
    WriteBytes(module, bytes);
    // 4097 is one past a multiple of 4096, so the module starts at an odd place just behind a page
    // boundary.
    WriteBytes(packed, bytes, 4097, 100);
    const PeStringTable fromFile = PeStringTable::FromFile(module);
    const PeStringTable fromRange = PeStringTable::FromFile(packed, 4097, bytes.size());
    ASSERT_EQ(fromFile.GetStatus(), Status::Ok) << fromFile.Reason();
    ASSERT_EQ(fromRange.GetStatus(), Status::Ok) << fromRange.Reason();
    EXPECT_TRUE(SameStrings(fromFile, fromBytes));
    EXPECT_TRUE(SameStrings(fromRange, fromBytes));
}

// Cut anywhere before the end of what the reader needs, a module gives no
// strings and a reason, never a crash and never part of its strings; cut in
// what follows (the linker's trailing sections), it reads as if whole.
TEST_P(FixtureModule, TruncatedAtEveryOffsetGivesNoStringsOrAllOfThem) {
    const std::vector<unsigned char> bytes = ReadFileBytes(Path());
    ASSERT_FALSE(bytes.empty());
    // The number of strings in the uncut module is what every successful cut has to match.
    const std::size_t whole = PeStringTable::FromBytes(bytes).Entries().size();
    // Holds the shortest cut that read whole. Starting at the full size lets the check below pass
    // until there is such a cut.
    std::size_t firstWhole = bytes.size();
    // The cuts grow by one byte each time. Once one of them reads whole, every longer one has to
    // as well, so a later failure breaks the assertion on firstWhole.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const PeStringTable table =
            PeStringTable::FromBytes(std::span<const unsigned char>(bytes.data(), size));
        if (table.GetStatus() == Status::Ok) {
            ASSERT_EQ(table.Entries().size(), whole) << "cut at " << size;
            firstWhole = std::min(firstWhole, size);
            continue;
        }
        ASSERT_LT(size, firstWhole) << "cut at " << size << " fails after a shorter cut read whole";
        ASSERT_TRUE(table.Entries().empty()) << "cut at " << size;
        ASSERT_FALSE(table.Reason().empty()) << "cut at " << size;
    }
    // The strings lie in the first 4 KiB past the headers: cuts up to there fail.
    EXPECT_GT(firstWhole, 4096u);
}

INSTANTIATE_TEST_SUITE_P(Modules, FixtureModule,
                         ::testing::Values("strings32.dll", "strings64.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names may not contain a dot, so the first nine characters are
                             // used: strings32.dll gives strings32.
                             return std::string(param.param).substr(0, 9);
                         });

TEST(PeStringTable, ChoosesUsEnglishThenNeutralThenTheLowestLanguage) {
    struct Case {
        std::vector<std::uint16_t> languages;
        std::uint16_t chosen;
    };
    // The languages are added in mixed order, so the position in the list cannot decide. In the
    // third case neither US English nor neutral is there and 0x407 is the lowest number; 0x809,
    // though English too, gets no preference.
    const Case cases[] = {
        {{0x407, 0x409, 0x000}, 0x409},
        {{0x407, 0x000, 0x40C}, 0x000},
        {{0x40C, 0x407, 0x809}, 0x407},
        {{0x809}, 0x809},
        {{0x000}, 0x000},
    };
    for (const Case& c : cases) {
        PeWriter writer;
        for (std::uint16_t language : c.languages) {
            // All languages share one ID, so the table must end up with a single entry, and its
            // text tells which language was taken.
            writer.AddString(10000, "language " + std::to_string(language), language);
        }
        const std::vector<unsigned char> module = writer.Build();
        const PeStringTable table = PeStringTable::FromBytes(module);
        ASSERT_EQ(table.Entries().size(), 1u);
        EXPECT_EQ(table.Entries()[0].language, c.chosen);
        EXPECT_EQ(table.Find(10000), "language " + std::to_string(c.chosen));
    }
}

// A directory that lists one block ID twice: the first listed block's strings
// are kept, each ID once.
TEST(PeStringTable, TwoBlocksUnderOneIdGiveEachIdOnce) {
    PeWriter writer;
    writer.AddString(10000, "first block");
    writer.AddString(10016, "second block");
    PeWriter::Layout layout;
    std::vector<unsigned char> module = writer.Build(&layout);
    // A resource directory has a header of 16 bytes followed by entries of 8, each an ID and then
    // an offset, so this is the ID of the second entry. The block of a string is its ID divided by
    // 16, plus one: 626 for 10000 and 627 for 10016.
    PatchLe32(module, layout.typeDirectory + 16 + 8, 10000 / 16 + 1);  // 627 -> 626
    const PeStringTable table = PeStringTable::FromBytes(module);
    ASSERT_EQ(table.GetStatus(), Status::Ok) << table.Reason();
    // Both blocks now claim the IDs from 10000 on, and the string of the second one has to give
    // way.
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Find(10000), "first block");
}

TEST(PeStringTable, JoinsSurrogatePairsAndReplacesLoneSurrogates) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    // A surrogate without its partner becomes U+FFFD, in UTF-8 the bytes EF BF BD. Of two high
    // surrogates before a low one, the first is alone and the second forms the pair. The letter b
    // stands in a literal of its own because it would otherwise be read as another hex digit of
    // the escape before it.
    const Case cases[] = {
        {u"a\U0001F600b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},  // high at the end
        {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},  // high, no low
        {std::u16string{char16_t(0xDE00), u'x'}, "\xEF\xBF\xBDx"},  // low alone
        {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {u"\u00DF\u20AC plain ASCII after", "\xC3\x9F\xE2\x82\xAC plain ASCII after"},
    };
    PeWriter writer(PeWriter::Kind::Pe32Plus);
    std::uint32_t id = 10000;
    for (const Case& c : cases) {
        // The units go in as raw UTF-16, since a lone surrogate has no valid form in UTF-8.
        writer.AddUnits(id++, c.units);
    }
    const std::vector<unsigned char> module = writer.Build();
    const PeStringTable table = PeStringTable::FromBytes(module);
    ASSERT_EQ(table.GetStatus(), Status::Ok) << table.Reason();
    id = 10000;
    for (const Case& c : cases) {
        EXPECT_EQ(table.Find(id++), c.utf8);
    }
}

// ASCII runs of every length up to a few dozen, with one other character at
// every place or none; each block's last string ends where the block does.
TEST(PeStringTable, ConvertsAsciiRunsOfEveryLengthAroundOtherCharacters) {
    PeWriter writer(PeWriter::Kind::Pe32Plus);
    std::vector<std::pair<std::uint32_t, std::string>> expected;
    // ID 16 is the first string of a block, so the strings fill the blocks from their start and
    // without gaps.
    std::uint32_t id = 16;
    for (std::size_t length = 1; length <= 40; ++length) {
        // Each length is written once for every place of the other character and once without it:
        // a length of 3 gives four strings.
        for (std::size_t other = 0; other <= length; ++other) {  // `length`: none
            std::u16string units;
            std::string utf8;
            for (std::size_t i = 0; i < length; ++i) {
                // The letters move on with the length as well as the position, so a run copied
                // from the wrong place differs.
                const char ascii = static_cast<char>('a' + (i + length) % 26);
                if (i == other) {
                    // One unit of UTF-16 becomes two bytes of UTF-8, so the output grows longer
                    // than the number of units.
                    units += u'\u00FC';
                    utf8 += "\xC3\xBC";
                } else {
                    units += static_cast<char16_t>(ascii);
                    utf8 += ascii;
                }
            }
            writer.AddUnits(id, units);
            expected.emplace_back(id, utf8);
            ++id;
        }
    }
    // A length prefix of 128 and more is no ASCII unit either.
    writer.AddString(id, std::string(300, 'q'));
    expected.emplace_back(id, std::string(300, 'q'));
    const std::vector<unsigned char> module = writer.Build();
    const PeStringTable table = PeStringTable::FromBytes(module);
    ASSERT_EQ(table.GetStatus(), Status::Ok) << table.Reason();
    ASSERT_EQ(table.Entries().size(), expected.size());
    for (const auto& [stringId, utf8] : expected) {
        ASSERT_EQ(table.Find(stringId), utf8) << "string " << stringId;
    }
}

TEST(PeStringTable, ModuleWithoutStringTableAndFilesThatAreNoModule) {
    PeWriter empty;
    const std::vector<unsigned char> noStrings = empty.Build();
    const PeStringTable none = PeStringTable::FromBytes(noStrings);
    // A module without strings is a valid result and must not be reported as damaged.
    EXPECT_EQ(none.GetStatus(), Status::Ok);
    EXPECT_TRUE(none.Entries().empty());

    // The text starts with the two letters of a DOS header but has only 57 bytes. It ends before
    // offset 0x3C, where the position of the module header would stand.
    const std::string text = "MZ but then nothing that a module would hold, just words.";
    const PeStringTable notModule = PeStringTable::FromBytes(
        std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    EXPECT_NE(notModule.GetStatus(), Status::Ok);
    EXPECT_FALSE(notModule.Reason().empty());

    const PeStringTable missing = PeStringTable::FromFile("/nonexistent/jibeloom/module.dll");
    // A file that cannot be opened has its own status, apart from one whose contents are wrong.
    EXPECT_EQ(missing.GetStatus(), Status::CannotOpen);
}

// Hand-damaged modules: each gives Damaged, no strings and a reason.
TEST(PeStringTable, DamagedDirectoriesAndOffsetsGiveNoStrings) {
    // The first string lies in block 626, the other two in block 627 in two languages. The whole
    // module therefore gives two strings and not three.
    PeWriter writer;
    writer.AddString(10000, "first");
    writer.AddString(10020, "second");
    writer.AddString(10020, "zweite", 0x407);
    PeWriter::Layout layout;
    const std::vector<unsigned char> whole = writer.Build(&layout);
    ASSERT_EQ(PeStringTable::FromBytes(whole).Entries().size(), 2u);

    using Patch = void (*)(std::vector<unsigned char>&, const PeWriter::Layout&);
    // The patches are lambdas without captures, which convert to this plain function pointer; all
    // they need comes in as the module and its layout.
    struct Case {
        const char* name;
        Patch patch;
    };
    // In a directory entry the top bit of the offset marks another directory and the other bits
    // count from the start of the resources, so 0x80000000 is the root. In a data entry the
    // address comes first and the size four bytes later. The module header lies at 0x40, and the
    // field at 0x3C points to it; the number of sections is at 6 from there and the kind of
    // optional header at 24.
    const Case cases[] = {
        {"a block's languages are the root directory",
         [](auto& m, const auto& l) { PatchLe32(m, l.typeDirectory + 16 + 4, 0x80000000u); }},
        {"the string table's directory is itself",
         [](auto& m, const auto& l) {
             // The root's entry leads to the type directory, and that directory's first entry is
             // then made to lead back to it, so a reader following them blindly would not come to
             // an end.
             PatchLe32(m, l.resourceStart + 16 + 4,
                       0x80000000u | static_cast<std::uint32_t>(l.typeDirectory - l.resourceStart));
             PatchLe32(m, l.typeDirectory + 16 + 4,
                       0x80000000u | static_cast<std::uint32_t>(l.typeDirectory - l.resourceStart));
         }},
        {"a directory offset outside the resources",
         [](auto& m, const auto& l) { PatchLe32(m, l.typeDirectory + 16 + 4, 0x80FFFFF0u); }},
        {"an absurd entry count",
         [](auto& m, const auto& l) {
             // These two bytes are the count of named entries, which becomes 65535.
             m.at(l.typeDirectory + 12) = 0xFF;
             m.at(l.typeDirectory + 13) = 0xFF;
         }},
        {"a data entry outside the resources",
         [](auto& m, const auto& l) {
             PatchLe32(m, l.firstLanguageDirectory + 16 + 4, 0x7FFFFFF0u);
         }},
        {"string data outside the image",
         [](auto& m, const auto& l) { PatchLe32(m, l.firstDataEntry, 0x7FFF0000u); }},
        {"string data larger than the image",
         [](auto& m, const auto& l) { PatchLe32(m, l.firstDataEntry + 4, 0xFFFFFFF0u); }},
        {"a string longer than its block",
         [](auto& m, const auto& l) {
             // Puts the data's address together from its lower three bytes, which is enough for
             // modules below 16 MiB. Taking off the address of the resources and adding their
             // position in the file gives the place of the string.
             const std::uint32_t rva = m.at(l.firstDataEntry) | m.at(l.firstDataEntry + 1) << 8 |
                                       m.at(l.firstDataEntry + 2) << 16;
             const std::size_t at = l.resourceStart + (rva - l.resourceRva);
             m.at(at) = 0xFF;  // the first string's length
             // The length is now 0x7FFF units, far more than the block holds.
             m.at(at + 1) = 0x7F;
         }},
        {"the section table past the end", [](auto& m, const auto&) { m.at(0x40 + 6) = 0xFF; }},
        {"the module header past the end",
         [](auto& m, const auto&) { PatchLe32(m, 0x3C, 0x7FFFFFFFu); }},
        {"an unknown optional header", [](auto& m, const auto&) { m.at(0x40 + 24) = 0x77; }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so that no damage carries over into the next one.
        std::vector<unsigned char> module = whole;
        c.patch(module, layout);
        const PeStringTable table = PeStringTable::FromBytes(module);
        EXPECT_EQ(table.GetStatus(), Status::Damaged) << c.name;
        EXPECT_TRUE(table.Entries().empty()) << c.name;
        EXPECT_FALSE(table.Reason().empty()) << c.name;
    }
}

// Directories that share their bytes: the language directories of forty
// blocks lie two bytes apart inside one long string, each claiming thousands
// of entries. Read, they would be the same bytes again and again.
TEST(PeStringTable, DirectoriesThatOverlapGiveNoStrings) {
    PeWriter writer;
    // Read as a directory, each piece of this string counts 0x1000 + 0x1000
    // entries, every one a language that is none.
    writer.AddUnits(10000, std::u16string(60000, char16_t(0x1000)));
    // One string in each of the next forty blocks, which with the long one makes 41.
    for (std::uint32_t i = 1; i <= 40; ++i) {
        writer.AddString(10000 + 16 * i, "block");
    }
    PeWriter::Layout layout;
    std::vector<unsigned char> module = writer.Build(&layout);
    ASSERT_EQ(PeStringTable::FromBytes(module).Entries().size(), 41u);
    const std::uint32_t rva = module.at(layout.firstDataEntry) |
                              module.at(layout.firstDataEntry + 1) << 8 |
                              module.at(layout.firstDataEntry + 2) << 16;
    // Offsets in directory entries count from the start of the resources, so the address is turned
    // into such an offset here.
    const std::uint32_t string = rva - layout.resourceRva + 2;  // past the length
    for (std::uint32_t i = 1; i <= 40; ++i) {
        // Counting from 1 leaves the entry of the first block as it is, which keeps the long
        // string in place. Entry 1 leads to two bytes past the string's start and entry 40 to 80
        // bytes past it.
        PatchLe32(module, layout.typeDirectory + 16 + 8 * i + 4, 0x80000000u | (string + 2 * i));
    }
    const PeStringTable table = PeStringTable::FromBytes(module);
    EXPECT_EQ(table.GetStatus(), Status::Damaged);
    // The first block is still intact, yet its string must not be given either: a damaged table
    // yields nothing at all.
    EXPECT_TRUE(table.Entries().empty());
    EXPECT_FALSE(table.Reason().empty());
}

}  // namespace
}  // namespace jibeloom
