// Choosing the game's subtitle module among the modules of the game folder
// and of its archive, and merging its texts into the voice line table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/PeWriter.h"
#include "rez/RezCatalog.h"
#include "fixtures/RezWriter.h"
#include "support/EnglishText.h"
#include "support/TempDir.h"
#include "voice/GameSubtitles.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

// A module with `lines` voice lines from 10000 on, each naming the module.
std::vector<unsigned char> Module(const std::string& tag, int lines, int firstId = kFirstVoiceId) {
    PeWriter writer;
    for (int i = 0; i < lines; ++i) {
        // The text ends in the line's place in the module, so the first line of Module("b.DLL",
        // 200) reads "b.DLL 0" and one lookup tells a test whose text it got.
        writer.AddString(static_cast<std::uint32_t>(firstId + i), tag + " " + std::to_string(i));
    }
    return writer.Build();
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // Binary mode keeps Windows from turning a byte 0x0A into two, which would shift the module's
    // contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// One module for WriteArchive, which looks at the first character and splits at the last dot: a
// name must not be empty and needs a dot.
struct Packed {
    // "Text.DLL" is the resource "Text" of type "DLL" in the directory "Text";
    // with a leading "/", in the root.
    std::string name;
    // May be empty; the entry then has no data of its own until a test patches its position and
    // size.
    std::vector<unsigned char> bytes;
};

// Writes the archive that Find loads. The voice goes in first, so a module's index in
// layout->resources is its index in `modules` plus one, and the tests that patch entries count on
// that.
void WriteArchive(const fs::path& folder, const std::vector<Packed>& modules,
                  RezWriter::Layout* layout = nullptr) {
    RezWriter writer;
    writer.AddResource(writer.AddDirectory(writer.Root(), "Voice"), "10000", "WAV",
                       std::vector<std::uint8_t>(8, 1));
    const auto text = writer.AddDirectory(writer.Root(), "Text");
    for (const Packed& m : modules) {
        const bool inRoot = m.name.front() == '/';
        const std::size_t dot = m.name.rfind('.');
        // "/Game.exe" has its dot at 5, so the name is the 4 characters from 1, "Game", and the
        // type is "exe"; "Text.DLL" gives "Text" and "DLL" in the directory.
        writer.AddResource(inRoot ? writer.Root() : text,
                           m.name.substr(inRoot ? 1 : 0, dot - (inRoot ? 1 : 0)),
                           m.name.substr(dot + 1), {m.bytes.begin(), m.bytes.end()});
    }
    ASSERT_TRUE(writer.WriteFile((folder / "Vantelle2.rez").string(), layout));
}

CVoiceLineTable BuiltIn() {
    std::string text = "101\t&About Jibeloom...\n14000\tnever listed\n";
    for (int id = kFirstVoiceId; id <= kLastVoiceId; ++id) {
        text += std::to_string(id) + "\tbuilt-in " + std::to_string(id) + "\n";
    }
    return CVoiceLineTable::FromText(text);
}

// Reads the folder's archive afresh on each call, so files written between two calls are seen by
// the second. The catalogue is gone once this returns; the tests then use the result alone.
CGameSubtitles Find(const test::TempDir& dir, const CVoiceLineTable& table) {
    CRezCatalog catalog;
    catalog.LoadArchive(dir.str());
    return FindGameSubtitles(dir.str(), catalog, table);
}

TEST(GameSubtitles, ChoosesTheModuleWithTheMostVoiceLines) {
    struct FolderModule {
        std::string name;
        int lines;
    };
    struct Case {
        const char* what;
        std::vector<FolderModule> folder;
        std::vector<std::pair<std::string, int>> archive;
        std::string chosen;  // empty: none
        bool inArchive;
    };
    // In byte order 'B' (0x42) comes before 'a' (0x61) and 'b' (0x62), so the capital wins
    // although a.EXE would lead in a dictionary. In the case below 100, the 99 and 60 lines would
    // pass if they were added up: the count is taken for each module by itself.
    const Case cases[] = {
        {"most lines wins", {{"a.dll", 150}, {"b.DLL", 200}, {"c.exe", 120}}, {}, "b.DLL", false},
#ifdef _WIN32  // where b.dll and B.dll are one file
        {"equal counts: first name in byte order",
         {{"b.dll", 150}, {"B.exe", 150}, {"a.EXE", 150}},
         {},
         "B.exe",
         false},
#else
        {"equal counts: first name in byte order",
         {{"b.dll", 150}, {"B.dll", 150}, {"a.EXE", 150}},
         {},
         "B.dll",
         false},
#endif
        {"fewer than 100 is no subtitle module", {{"a.dll", 99}}, {{"Text.DLL", 60}}, "", false},
        {"exactly 100 is one", {{"a.dll", 100}}, {}, "a.dll", false},
        {"the archive's module when it has more",
         {{"z.dll", 120}},
         {{"Text.DLL", 130}},
         "Text.DLL",
         true},
        {"equal counts: the folder before the archive",
         {{"z.dll", 150}},
         {{"A.DLL", 150}},
         "z.dll",
         false},
        {"an EXE in the archive's root",
         {},
         {{"/Game.exe", 300}, {"Text.DLL", 200}},
         "Game.exe",
         true},
        {"equal counts in the archive: first name",
         {},
         {{"Text.DLL", 150}, {"Dialog.EXE", 150}},
         "Dialog.EXE",
         true},
    };
    const CVoiceLineTable table = BuiltIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, or the modules of the case before would compete in this one.
        test::TempDir dir;
        for (const FolderModule& m : c.folder) {
            WriteBytes(dir.path() / m.name, Module(m.name, m.lines));
        }
        std::vector<Packed> packed;
        for (const auto& [name, lines] : c.archive) {
            // The "/" only tells WriteArchive where to put the module. The search reports
            // "Game.exe" without it, so the tag drops it too and the text check below can compare
            // the two.
            packed.push_back({name, Module(name.substr(name.front() == '/' ? 1 : 0), lines)});
        }
        WriteArchive(dir.path(), packed);
        const CGameSubtitles subtitles = Find(dir, table);
        EXPECT_EQ(subtitles.module, c.chosen);
        // The table is null exactly when no module was chosen; a caller tells "none" by either
        // member.
        EXPECT_EQ(subtitles.table != nullptr, !c.chosen.empty());
        if (!c.chosen.empty()) {
            EXPECT_EQ(subtitles.inArchive, c.inArchive);
            // The name alone could be right with another module's texts behind it, so the first
            // line is looked up as well.
            const auto text = subtitles.table->Lookup(kFirstVoiceId);
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, c.chosen + " 0");
        }
    }
}

// Each module refused here has 500 lines, far over the 100 needed, so a single one wrongly counted
// would be chosen and show up by its name.
TEST(GameSubtitles, LooksOnlyAtModulesItMayRead) {
    const CVoiceLineTable table = BuiltIn();
    test::TempDir dir;
    // Not in the folder itself, not named as a module, too large, damaged,
    // or with its strings away from the voice IDs: none of them counts.
    fs::create_directories(dir.path() / "bin");
    WriteBytes(dir.path() / "bin" / "sub.dll", Module("sub", 500));
    WriteBytes(dir.path() / "text.dll.bak", Module("bak", 500));
    WriteBytes(dir.path() / "dll", Module("bare", 500));
    WriteBytes(dir.path() / "big.dll", Module("big", 500));
    // Growing the file leaves the module whole at its start and pads it, so its size is the one
    // thing against it.
    fs::resize_file(dir.path() / "big.dll", kMaxModuleSize + 1);
    std::vector<unsigned char> damaged = Module("damaged", 500);
    // One byte missing at the end is enough for the whole module to be refused.
    damaged.resize(damaged.size() - 1);
    WriteBytes(dir.path() / "damaged.dll", damaged);
    WriteBytes(dir.path() / "other.dll", Module("other", 500, 20000));
    fs::create_directories(dir.path() / "folder.dll");
    EXPECT_EQ(Find(dir, table).module, "");

    // At the limit, a module is read.
    WriteBytes(dir.path() / "limit.dll", Module("limit", 100));
    // This module sits on both limits, 100 lines and the largest size. The refused ones are still
    // in the folder and would beat it with their 500 lines.
    fs::resize_file(dir.path() / "limit.dll", kMaxModuleSize);
    EXPECT_EQ(Find(dir, table).module, "limit.dll");
}

// Big.DLL has 500 lines against 150, so it wins whenever it is read; which name comes out depends
// on the size in its entry alone.
TEST(GameSubtitles, LooksOnlyAtPackedModulesWithinTheSizeLimit) {
    const CVoiceLineTable table = BuiltIn();
    for (const std::uint64_t size : {kMaxModuleSize + 1, kMaxModuleSize}) {
        SCOPED_TRACE(size);
        test::TempDir dir;
        RezWriter::Layout layout;
        WriteArchive(dir.path(),
                     {{"Big.DLL", Module("Big.DLL", 500)}, {"Small.DLL", Module("Small.DLL", 150)}},
                     &layout);
        // The listing gives the big one the size, and the archive grows
        // sparsely to hold it: its own bytes stay at the start.
        const RezWriter::Layout::Resource& big = layout.resources[1];  // after the voice
        const fs::path rez = dir.path() / "Vantelle2.rez";
        {
            // Opening for both reading and writing keeps the archive's contents, where writing
            // alone would empty it. The block closes the stream, so the patched size is in the
            // file before it is resized and loaded.
            std::fstream file(rez, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(big.entryPos + 8);  // type word, position, size
            // Four bytes, the lowest first, as the archive's numbers are stored.
            for (int shift = 0; shift < 32; shift += 8) {
                file.put(static_cast<char>(size >> shift));
            }
        }
        // The entry's data must end within the file, or size would not be the only thing tested.
        // The larger of the two lengths is taken so that the file is never cut.
        fs::resize_file(rez, std::max<std::uint64_t>(fs::file_size(rez), big.dataPos + size));

        const CGameSubtitles subtitles = Find(dir, table);
        EXPECT_EQ(subtitles.module, size > kMaxModuleSize ? "Small.DLL" : "Big.DLL");
        EXPECT_TRUE(subtitles.inArchive);
    }
}

// Overwrites four bytes in place, the lowest first: 0x12345678 is stored as 78 56 34 12. The
// stream must have been opened without truncating the file.
void PatchLE32(std::fstream& file, std::uint64_t at, std::uint32_t value) {
    file.seekp(static_cast<std::streamoff>(at));
    for (int shift = 0; shift < 32; shift += 8) {
        file.put(static_cast<char>(value >> shift));
    }
}

TEST(GameSubtitles, AModuleIsReadOnceHoweverManyNamesItHas) {
    const CVoiceLineTable table = BuiltIn();
    test::TempDir dir;
    // In the archive: one module's bytes under many names (each entry made to
    // point at the first one's data), and one more module elsewhere.
    constexpr int kNames = 40;
    std::vector<Packed> packed = {{"Other.DLL", Module("Other.DLL", 120)}};
    for (int i = 0; i < kNames; ++i) {
        // Counting from 100 to 139 keeps the numbers at three digits, so Text100.DLL is also the
        // first of these names in byte order.
        packed.push_back({"Text" + std::to_string(100 + i) + ".DLL", {}});
    }
    packed[1].bytes = Module("shared", 200);
    RezWriter::Layout layout;
    WriteArchive(dir.path(), packed, &layout);
    {
        std::fstream file(dir.path() / "Vantelle2.rez",
                          std::ios::binary | std::ios::in | std::ios::out);
        const RezWriter::Layout::Resource& first =
            layout.resources[2];  // after the voice and Other
        // Starts at 1, as entry 0 holds the real data that the others are pointed at.
        for (int i = 1; i < kNames; ++i) {
            const RezWriter::Layout::Resource& r =
                layout.resources[2 + static_cast<std::size_t>(i)];
            // Position and size follow the type word, at 4 and 8. Both are patched, so that the 40
            // entries name the very same stretch of the archive.
            PatchLE32(file, r.entryPos + 4, first.dataPos);
            PatchLE32(file, r.entryPos + 8, static_cast<std::uint32_t>(packed[1].bytes.size()));
        }
    }
    // In the folder: one file under three names, as far as links can be made.
    WriteBytes(dir.path() / "b.dll", Module("folder", 150));
    // With an error code these calls do not throw: where links cannot be made, the folder just has
    // fewer names and the test goes on.
    std::error_code ec;
    fs::create_hard_link(dir.path() / "b.dll", dir.path() / "c.dll", ec);
    fs::create_symlink(dir.path() / "b.dll", dir.path() / "d.dll", ec);

    CRezCatalog catalog;
    catalog.LoadArchive(dir.str());
    // The catalogue still lists the 40 names and Other.DLL, 41 in all, so it is the search that
    // sees they are one module.
    ASSERT_EQ(catalog.Modules().size(), std::size_t{kNames} + 1);
    const CGameSubtitles subtitles = FindGameSubtitles(dir.str(), catalog, table);
#ifdef _WIN32
    // One file under several names is not told apart there: each name is read.
    std::size_t folderReads = 0;
    // A link that could not be made is not there to be read, so the names that exist are counted.
    for (const char* name : {"b.dll", "c.dll", "d.dll"}) {
        folderReads += fs::exists(dir.path() / name) ? 1 : 0;
    }
#else
    const std::size_t folderReads = 1;
#endif
    // Two reads for the archive: the shared bytes once, and Other.DLL.
    EXPECT_EQ(subtitles.modulesRead, folderReads + 2);
    // The shared bytes under the first of their names.
    EXPECT_EQ(subtitles.module, "Text100.DLL");
    const auto text = subtitles.table->Lookup(kFirstVoiceId);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "shared 0");
}

// The limit covers the folder and the archive together. The folder's modules are read first, so a
// tight limit costs the archive's module its turn even though it has the most lines.
TEST(GameSubtitles, SearchReadsNoMoreThanItsLimitInAll) {
    const CVoiceLineTable table = BuiltIn();
    test::TempDir dir;
    WriteBytes(dir.path() / "a.dll", Module("a", 150));
    WriteArchive(dir.path(), {});
    // Measured by a search with one module to read, so the limits below follow the real size
    // instead of a fixed number.
    const std::uint64_t one = Find(dir, table).bytesRead;  // what reading one module takes
    ASSERT_GT(one, 0u);

    // Three more of the same size, and the best module last in the order of preference.
    for (const char* name : {"b.dll", "c.dll", "d.dll"}) {
        // One-letter tags like the first module's make the files equally long, so each costs `one`
        // to read.
        WriteBytes(dir.path() / name, Module(std::string(1, name[0]), 150));
    }
    WriteArchive(dir.path(), {{"Text.DLL", Module("Text.DLL", 900)}});
    CRezCatalog catalog;
    catalog.LoadArchive(dir.str());
    // A read that is begun counts in modulesRead even if the limit cuts it short, but its module
    // cannot be chosen. With 4.5 times `one`, the four folder modules fit and Text.DLL is cut: 5
    // read, and a.dll wins the tie at 150 lines. With 3 times `one` nothing is left to begin a
    // fourth; with half, the only read is cut and none is chosen.
    const struct {
        std::uint64_t limit;
        std::size_t modulesRead;
        const char* chosen;
    } cases[] = {
        {kMaxSubtitleSearchBytes, 5, "Text.DLL"},
        {4 * one + one / 2, 5, "a.dll"},  // the last one's read is cut short
        {3 * one, 3, "a.dll"},
        {one / 2, 1, ""},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const CGameSubtitles subtitles = FindGameSubtitles(dir.str(), catalog, table, c.limit);
        EXPECT_LE(subtitles.bytesRead, c.limit);
        EXPECT_EQ(subtitles.modulesRead, c.modulesRead);
        EXPECT_EQ(subtitles.module, c.chosen);
    }
}

TEST(GameSubtitles, ModuleTextsReplaceBuiltInOnesOfTheVoiceIdsOnly) {
    PeWriter writer;
    // Covers 10002 to 10201, so 10300 below has no text in the module and must keep the built-in
    // one.
    for (int i = 0; i < 200; ++i) {
        writer.AddString(static_cast<std::uint32_t>(kFirstVoiceId + 2 + i),
                         "game " + std::to_string(i));
    }
    writer.AddString(kFirstVoiceId, "the game's first line");
    writer.AddString(kFirstVoiceId + 1, "");  // empty: the built-in text stays
    writer.AddString(101, "not a voice");
    writer.AddString(14000, "not a voice either");
    writer.AddString(kLastVoiceId, "the game's last line");
    test::TempDir dir;
    WriteBytes(dir.path() / "Text.dll", writer.Build());

    // A built-in table with a gap at 10005: the module's text there is not added.
    std::string source = "101\t&About Jibeloom...\n14000\tnever listed\n";
    for (int id = kFirstVoiceId; id <= kLastVoiceId; ++id) {
        // The module does have a text for 10005, "game 3", so its absence from the merged table is
        // the merge's doing.
        if (id != kFirstVoiceId + 5) {
            source += std::to_string(id) + "\tbuilt-in " + std::to_string(id) + "\n";
        }
    }
    const CVoiceLineTable gapped = CVoiceLineTable::FromText(source);

    const CGameSubtitles subtitles = Find(dir, gapped);
    ASSERT_TRUE(subtitles.table);
    const CVoiceLineTable& merged = *subtitles.table;
    // Merging changes texts and never the set of IDs.
    EXPECT_EQ(merged.Ids(), gapped.Ids());
    const std::pair<int, const char*> expected[] = {
        {kFirstVoiceId, "the game's first line"},
        {kFirstVoiceId + 1, "built-in 10001"},
        {kFirstVoiceId + 2, "game 0"},
        {kFirstVoiceId + 300, "built-in 10300"},
        {kLastVoiceId, "the game's last line"},
        {101, "&About Jibeloom..."},
        {14000, "never listed"},
    };
    for (const auto& [id, line] : expected) {
        const auto text = merged.Lookup(id);
        ASSERT_TRUE(text) << id;
        EXPECT_EQ(*text, line) << id;
    }
    EXPECT_FALSE(merged.Lookup(kFirstVoiceId + 5));
    EXPECT_EQ(FillVoiceList(merged).size(), FillVoiceList(gapped).size());
    EXPECT_EQ(English(subtitles.Credit()), "Subtitles from your copy of Vantelle (Text.dll)");
    // Without a module there is nothing to credit.
    EXPECT_FALSE(CGameSubtitles().Credit());
    CGameSubtitles hostile;
    // A file name may hold control characters. The credit must show them as written-out escapes,
    // so that it stays on one line and cannot steer a terminal.
    hostile.module = "\x1b[2JText\n.dll";
    EXPECT_EQ(English(hostile.Credit()), "Subtitles from your copy of Vantelle (\\x1b[2JText\\n.dll)");
}

}  // namespace
}  // namespace jibeloom
