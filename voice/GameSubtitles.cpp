/*
 * Finds the module with the most voice lines in its string table and lays its texts over the
 * built-in ones. The folder's files and the archive's packed modules are listed separately, each
 * list sorted by name and rid of duplicates, then joined with the folder's first.
 * FindGameSubtitles reads them in that order against one shared byte budget and keeps the best
 * table. The order of the list therefore settles ties and decides what is read before the budget
 * runs out.
 */
#include "voice/GameSubtitles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "base/AsciiCase.h"
#include "base/FsPath.h"
#include "config/ShownName.h"
#include "pe/PeStringTable.h"
#include "rez/RezCatalog.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace jibeloom {

namespace {

namespace fs = std::filesystem;

// A module that may hold the subtitles. For a packed one `path` is the archive, and offset and
// size mark its stretch of it; for a loose one it is the module's own file.
struct Candidate {
    std::string name;
    bool inArchive = false;
    std::uint64_t offset = 0;  // in the archive
    std::uint64_t size = 0;
    fs::path path;
    // Where its bytes are: the place in the archive, or the folder's file.
    std::pair<std::uint64_t, std::uint64_t> place;
};

// The file a folder entry names, whatever name reached it; none where that
// cannot be told, and the entry then stands for itself.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(const fs::path& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat info {};
    // stat follows symbolic links, so a link and its target give the same device and inode
    // numbers, as hard links do.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::pair<std::uint64_t, std::uint64_t>{static_cast<std::uint64_t>(info.st_dev),
                                                   static_cast<std::uint64_t>(info.st_ino)};
#endif
}

// The candidates without those whose bytes an earlier one already covers.
void KeepFirstOfEachPlace(std::vector<Candidate>& candidates) {
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    // insert reports false for a place already seen. The first name in the list is the one that
    // stays, so callers sort beforehand.
    std::erase_if(candidates, [&seen](const Candidate& c) { return !seen.insert(c.place).second; });
}

bool IsModuleName(std::string_view name) {
    // Without this test, size() - 4 would wrap around for a shorter name and substr would throw.
    if (name.size() < 4) {
        return false;
    }
    const std::string_view ext = name.substr(name.size() - 4);
    return EqualsNoCase(ext, ".dll") || EqualsNoCase(ext, ".exe");
}

std::size_t VoiceLines(const PeStringTable& table) {
    const auto& entries = table.Entries();
    // The entries are in ascending order of ID, so two binary searches bound the range, both end
    // IDs included. With entries just below the first ID, at it, at the last and just above, the
    // count is 2.
    const auto first =
        std::lower_bound(entries.begin(), entries.end(), static_cast<std::uint32_t>(kFirstVoiceId),
                         [](const PeStringTable::Entry& e, std::uint32_t id) { return e.id < id; });
    const auto last =
        std::upper_bound(first, entries.end(), static_cast<std::uint32_t>(kLastVoiceId),
                         [](std::uint32_t id, const PeStringTable::Entry& e) { return id < e.id; });
    return static_cast<std::size_t>(last - first);
}

// The folder's modules, in byte order of their names.
std::vector<Candidate> FolderModules(const std::string& gameFolder) {
    std::vector<Candidate> modules;
    // A folder that cannot be opened gives an empty list, and an error midway ends the listing
    // with what was found so far.
    std::error_code ec;
    for (fs::directory_iterator it(ToFsPath(gameFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = FromFsPath(it->path().filename());
        // Kept apart from `ec`, so that a file that cannot be examined is skipped without ending
        // the whole listing.
        std::error_code fileEc;
        if (!IsModuleName(name) || !it->is_regular_file(fileEc)) {
            continue;
        }
        const std::uint64_t size = it->file_size(fileEc);
        if (fileEc || size > kMaxModuleSize) {
            continue;
        }
        const auto identity = FileIdentity(it->path());
        // Without an identity, an entry's own position in the listing keeps it apart.
        const std::pair<std::uint64_t, std::uint64_t> place =
            identity ? *identity
                     : std::pair<std::uint64_t, std::uint64_t>{UINT64_MAX, modules.size()};
        modules.push_back({name, false, 0, size, it->path(), place});
    }
    // Sorted before duplicates go: if "a.dll" and "b.dll" are one file, "a.dll" is kept whatever
    // order the system listed them in.
    std::sort(modules.begin(), modules.end(),
              [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
    KeepFirstOfEachPlace(modules);
    return modules;
}

std::vector<Candidate> ArchiveModules(const CRezCatalog& catalog) {
    std::vector<Candidate> modules;
    if (!catalog.Root()) {
        return modules;  // no archive read
    }
    const fs::path archive = ToFsPath(catalog.ArchivePath());
    for (const CRezEntry& entry : catalog.Modules()) {
        if (entry.m_nSize <= kMaxModuleSize) {
            modules.push_back({entry.m_strFile,
                               true,
                               entry.m_nPos,
                               entry.m_nSize,
                               archive,
                               {entry.m_nPos, entry.m_nSize}});
        }
    }
    // Stable, so that packed modules of the same name keep the catalogue's order and the choice
    // between them does not vary.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
    KeepFirstOfEachPlace(modules);
    return modules;
}

}  // namespace

std::optional<CMessage> CGameSubtitles::Credit() const {
    if (module.empty()) {
        return std::nullopt;
    }
    return MakeMessage(MessageId::SubtitleCredit, ShownName(module));
}

CGameSubtitles FindGameSubtitles(const std::string& gameFolder, const CRezCatalog& catalog,
                                 const CVoiceLineTable& builtIn, std::uint64_t readLimit) {
    std::vector<Candidate> candidates = FolderModules(gameFolder);
    std::vector<Candidate> packed = ArchiveModules(catalog);
    candidates.insert(candidates.end(), std::make_move_iterator(packed.begin()),
                      std::make_move_iterator(packed.end()));

    // In order of preference, so that of equal counts the first stays.
    std::optional<PeStringTable> best;
    // Points into `candidates`, which must not grow or be reordered from here on.
    const Candidate* bestCandidate = nullptr;
    // One below the minimum, so that the single test `lines > bestLines` does both jobs: 100 lines
    // beat the initial 99, and a later module with 100 does not displace the first.
    std::size_t bestLines = kMinSubtitleLines - 1;
    std::uint64_t budget = readLimit;
    std::size_t modulesRead = 0;
    for (const Candidate& c : candidates) {
        // Each read takes what it used off the budget; once that is spent, the remaining modules
        // are neither opened nor counted.
        if (budget == 0) {
            break;
        }
        ++modulesRead;
        PeStringTable table = c.inArchive
                                  ? PeStringTable::FromFile(c.path, c.offset, c.size, &budget)
                                  : PeStringTable::FromFile(c.path, 0, UINT64_MAX, &budget);
        const std::size_t lines = VoiceLines(table);
        if (lines > bestLines) {
            best = std::move(table);
            bestCandidate = &c;
            bestLines = lines;
        }
    }
    CGameSubtitles subtitles;
    subtitles.modulesRead = modulesRead;
    subtitles.bytesRead = readLimit - budget;
    // No module reached the minimum: the name stays empty and the table null, but the search's
    // counts are still reported.
    if (!best) {
        return subtitles;
    }
    subtitles.module = bestCandidate->name;
    subtitles.inArchive = bestCandidate->inArchive;
    // The IDs come ascending, as the module's entries are kept: one walk
    // through both instead of a search for each.
    const std::vector<PeStringTable::Entry>& entries = best->Entries();
    // Shared by all calls of the lambda below and only ever moved forward, so an ID asked for
    // after a larger one would be missed.
    auto next = entries.begin();
    subtitles.table = std::make_shared<const CVoiceLineTable>(
        builtIn.WithTexts(kFirstVoiceId, kLastVoiceId, [&](int id) -> std::string_view {
            const auto wanted = static_cast<std::uint32_t>(id);
            // With entries 5 and 9, asking for 6 moves on to 9 and gives an empty text, which
            // leaves the built-in one in place; asking for 9 then matches without moving.
            while (next != entries.end() && next->id < wanted) {
                ++next;
            }
            return next != entries.end() && next->id == wanted ? best->Text(*next)
                                                               : std::string_view();
        }));
    return subtitles;
}

}  // namespace jibeloom
