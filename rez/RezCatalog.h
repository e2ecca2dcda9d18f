#pragma once
// The index of the game's voice archive "Vantelle2.rez": which resources lie
// in directories named "Voice", where their bytes are, and under which file
// name they are known. Also copies one of them into a private temporary file
// for playing, and removes those files again.
//
// Failures are reported through the reporter as the user should read them;
// no operation throws. The archive is open only during one operation.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rez/PrivateTempFolder.h"
#include "rez/RezDirRecord.h"
#include "rez/RezEntry.h"
#include "rez/RezFormat.h"

namespace jibeloom {

class RezFile;

class CRezCatalog {
public:
    // Called with the text of each failure; the window shows it in a message box.
    using Reporter = std::function<void(const std::string& message)>;

    // The archive's file name in the game folder, found in any letter case.
    static constexpr const char* kArchiveName = "Vantelle2.rez";
    // Nesting beyond this is taken for damage.
    static constexpr int kMaxDepth = 128;
    // Extraction copies in blocks of this size.
    static constexpr std::size_t kCopyBlockSize = 256 * 1024;

    CRezCatalog();
    ~CRezCatalog();  // removes the private temporary folder and anything left in it
    CRezCatalog(const CRezCatalog&) = delete;
    CRezCatalog& operator=(const CRezCatalog&) = delete;

    // Without a reporter, messages are dropped.
    void SetReporter(Reporter reporter);

    // Rebuilds the catalogue from "Vantelle2.rez" in `gameFolder`.
    // - cannot open: "Error opening: <path>"; the previous catalogue stays,
    //   m_strRezPath names the new path;
    // - wrong signature: "File: '<name>' does not appear to be a Valid Rez
    //   File!"; the catalogue is left empty (no root record);
    // - damage found: "File: '<name>' is damaged; some voices may be
    //   missing." once; the entries read before the damage stay.
    void LoadArchive(const std::string& gameFolder);

    // Index in the root record's entries of the first entry whose file name
    // equals `name` ignoring letter case; -1 when none or no root record.
    int FindEntry(std::string name) const;

    // Copies `size` bytes at `position` of the archive into a file named
    // `name` in the private temporary folder, records its path and gives it.
    // On failure reports and gives back `name` unchanged.
    std::string ExtractEntry(std::string name, std::uint32_t position, std::uint32_t size);

    // Deletes every recorded temporary file, silently, and empties the list.
    void DeleteTempFiles();

    // The private temporary folder, empty before the first extraction.
    const std::string& TempFolder() const { return m_tempFolder.Path(); }

    std::vector<CRezDirRecord> m_aDirs;     // empty, or the root record alone
    std::vector<std::string> m_aTempFiles;  // temporary files written since the last clean-up
    std::array<std::uint32_t, rez::kHeaderValueCount> m_rezHeader{};  // offsets 127 to 170
    std::string m_strRezPath;                                         // the archive's full path

protected:
    struct WalkState;

    // Reads the header from the open archive and rebuilds the catalogue.
    void Serialize(const RezFile& file, const std::string& fileName, const std::string& title);

    // Reads one listing and, depth first, the listings of its subdirectories.
    // `dirName` is the name of the directory that owns the listing; its
    // resources are catalogued when it is "Voice". Damage ends the walk of
    // the listing where it lies; returns false when this listing or one below
    // it was damaged.
    bool ReadDirectory(WalkState& state, std::uint64_t position, std::int64_t size,
                       const std::string& dirName, int depth);

private:
    void Report(const std::string& message) const;
    void ReportDamaged(const std::string& fileName) const;
    void BuildIndex() const;

    Reporter m_reporter;
    PrivateTempFolder m_tempFolder;

    // Lookup index over the root record's entries, built on the first lookup
    // after the entries changed: open addressing, at least two slots per entry.
    struct IndexSlot {
        std::uint32_t hash = 0;   // upper half of the name's hash
        std::uint32_t entry = 0;  // entry index + 1; 0 marks a free slot
    };
    mutable std::vector<IndexSlot> m_index;
    mutable std::size_t m_nIndexed = 0;  // entries covered by m_index
};

}  // namespace jibeloom
