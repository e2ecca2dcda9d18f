#pragma once
// The index of the game's voice archive "Vantelle2.rez": which resources lie
// in directories named "Voice", where their bytes are, and under which file
// name they are known. Also copies one of them into a private temporary file
// for playing, and removes those files again.
//
// Results are values: a load gives a report, an extraction the path or the
// reason it failed, each with the text the user should read. No operation
// throws. The archive is open only during one operation.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rez/PrivateTempFolder.h"
#include "rez/RezDirRecord.h"
#include "rez/RezEntry.h"
#include "rez/RezFormat.h"

#include "base/Message.h"
namespace jibeloom {

class ListingReader;
class RezSource;

// One catalogued voice. The names are views into the catalogue, valid until
// its next load.
struct RezVoice {
    std::uint32_t position = 0;  // absolute offset of the data in the archive
    std::uint32_t size = 0;      // length of the data in bytes
    std::uint32_t time = 0;      // kept as stored, never interpreted
    std::uint32_t id = 0;        // kept as stored, never interpreted
    std::string_view fileName;   // name "." type, or the bare name when the type is empty
    std::string_view type;       // the type text in reading order, e.g. "WAV"
};

// What one load found, and what to tell the user about it.
struct RezLoadReport {
    enum class Outcome {
        Loaded,        // read to the end, nothing damaged
        Damaged,       // read as far as the damage allowed
        NotAnArchive,  // the signature is wrong; the catalogue is empty
        CannotOpen,    // missing, unreadable or no regular file; the catalogue is unchanged
    };
    Outcome outcome = Outcome::CannotOpen;
    std::string archivePath;
    std::size_t voices = 0;
    std::size_t modules = 0;
    std::vector<CMessage> messages;  // in the order they are to be shown
};

// A voice copied into the private temporary folder, or why it was not.
struct RezExtraction {
    enum class Failure {
        None,
        NotFound,     // no voice of that name in the catalogue
        TooLarge,     // more than CRezCatalog::kMaxVoiceSize
        CannotOpen,   // the archive cannot be opened (any more)
        Damaged,      // its bytes lie outside the archive, or the archive shrank
        CannotWrite,  // the temporary file cannot be written
    };
    std::string path;  // the temporary file, when written
    Failure failure = Failure::None;
    CMessage message;  // the failure, for the user

    explicit operator bool() const { return failure == Failure::None; }
};

class CRezCatalog {
public:
    // What playing says before any archive was loaded: no game folder is known.
    static CMessage NoFolderPlayMessage() { return MakeMessage(MessageId::VoiceNoGameFolder); }
    // Nesting beyond this is taken for damage.
    static constexpr int kMaxDepth = 128;
    // Extraction copies in blocks of this size: beyond any voice line.
    static constexpr std::size_t kCopyBlockSize = 1024 * 1024;
    // Longest voice that is extracted: far beyond any real voice line, and
    // short enough that the copy never holds up the window noticeably.
    static constexpr std::uint32_t kMaxVoiceSize = 64u * 1024 * 1024;

    CRezCatalog();
    virtual ~CRezCatalog();  // removes the private temporary folder and anything left in it
    CRezCatalog(const CRezCatalog&) = delete;
    CRezCatalog& operator=(const CRezCatalog&) = delete;

    // Rebuilds the catalogue from "Vantelle2.rez" in `gameFolder`.
    // - cannot open: "Error opening: <path> (<why>)": "not a regular file"
    //   for a folder, FIFO or device, which is never opened, "does not
    //   exist", "permission denied", "name too long", "too many symbolic
    //   links", else the system's words; the previous catalogue stays,
    //   ArchivePath() names the new path;
    // - wrong signature: "File: '<name>' does not appear to be a Valid Rez
    //   File!"; the catalogue is left empty (no root record);
    // - damage found: "File: '<name>' is damaged; some voices may be
    //   missing." once; the entries read before the damage stay.
    RezLoadReport LoadArchive(const std::string& gameFolder);

    // What playing a voice is to say when there is no archive to take it
    // from: no load yet (NoFolderPlayMessage), or the last one could not
    // open the archive or found no archive there. Empty when the last load
    // read an archive, damaged or not.
    std::optional<CMessage> NoArchiveMessage() const;

    // The root record of the last good load; none before one, or after an
    // archive with a wrong signature.
    const std::optional<CRezDirRecord>& Root() const { return m_root; }
    // The archive's full path, as the last load found it.
    const std::string& ArchivePath() const { return m_strRezPath; }
    // The archive's file name as the last load found it on disk, in its
    // letter case there; kGameArchiveName before any load.
    std::string ArchiveFileName() const;
    // What is said of a voice that is not catalogued, by its ID (a file name
    // ending in ".wav" goes without it): "Voice 10002 is not in Vantelle2.rez.",
    // the archive named as ArchiveFileName gives it.
    CMessage VoiceNotFoundMessage(std::string_view voice) const;

    // The voices in the order the walk found them.
    std::size_t VoiceCount() const { return m_aRecords.size(); }
    RezVoice VoiceAt(std::size_t index) const;
    // The first voice whose file name equals `name` ignoring letter case.
    std::optional<RezVoice> FindVoice(std::string_view name) const;
    bool HasVoice(std::string_view name) const { return FindIndex(name).has_value(); }

    // Resources of type DLL or EXE in any directory, the root included: the
    // game's modules packed in the archive, found by the same walk.
    const std::vector<CRezEntry>& Modules() const { return m_aModules; }

    // Copies the voice `name` (found as FindVoice finds it) into a file of
    // that name, in the caller's letter case, in the private temporary
    // folder, and records its path. A size over kMaxVoiceSize is refused
    // before anything is read.
    RezExtraction ExtractVoice(const std::string& name);

    // Deletes every recorded temporary file, silently, and empties the list.
    void DeleteTempFiles();
    // DeleteTempFiles, then the private temporary folder goes too, as at
    // destruction (for an end that runs no destructors).
    void RemoveTempFolder();

    // Temporary files written since the last clean-up.
    const std::vector<std::string>& TempFiles() const { return m_aTempFiles; }
    // The private temporary folder, empty before the first extraction.
    const std::string& TempFolder() const { return m_tempFolder.Path(); }

protected:
    struct WalkState;

    // The archive opened for one load or extraction, or why it could not be.
    struct OpenResult {
        std::unique_ptr<RezSource> source;
        // Without a source: "Error opening: <path> (<why>)".
        CMessage message;
    };
    // What reading one resource entry of a listing found.
    enum class ResourceRead {
        Read,         // read whole; kept when it is a voice or a module
        DataOutside,  // read whole, but its data lies outside the file: not kept
        Damaged,      // damage that ends the listing
    };

    // Opens the archive for one load or extraction.
    virtual OpenResult OpenArchive(const std::string& path) const;

    // Copies `size` bytes at `position` of the archive into the temporary
    // file `name`: the step of ExtractVoice after the lookup.
    RezExtraction ExtractRange(const std::string& name, std::uint32_t position, std::uint32_t size);

    // Reads the header from the open archive and rebuilds the catalogue; gives
    // Loaded, Damaged or NotAnArchive. `title` names the root record.
    RezLoadReport::Outcome ReadCatalog(const RezSource& file, const std::string& title);

    // Reads one listing and, depth first, the listings of its subdirectories.
    // `dirName` is the name of the directory that owns the listing; its
    // resources are catalogued when it is "Voice". Damage ends the walk of
    // the listing where it lies; returns false when this listing or one below
    // it was damaged.
    bool ReadDirectory(WalkState& state, std::uint64_t position, std::int64_t size,
                       std::string_view dirName, int depth);
    // Reads one resource entry after its type word, and keeps it as a voice
    // when `isVoice`, as a module when its type is DLL or EXE.
    ResourceRead ReadResource(WalkState& state, ListingReader& listing, bool isVoice);

private:
    // A voice as kept: 20 bytes. Its file name is the slice of the names
    // from its own offset to the next voice's, or to the end.
    struct VoiceRecord {
        std::uint32_t position;
        std::uint32_t size;
        std::uint32_t time;
        std::uint32_t id;
        std::uint32_t name;  // offset of the file name; the type's length in the top bits
    };
    static constexpr unsigned kTypeLengthShift = 29;
    static constexpr std::uint32_t kNameOffsetMask = (std::uint32_t{1} << kTypeLengthShift) - 1;

    void Clear();
    // Keeps a voice; std::bad_alloc, with the catalogue as it was, when
    // memory runs out or the names would pass what a record addresses.
    void AddVoice(std::span<const unsigned char> fixed, std::string_view fileName,
                  std::size_t typeLength);
    std::string_view FileNameOf(std::size_t index) const {
        const std::uint32_t at = m_aRecords[index].name & kNameOffsetMask;
        const std::size_t end = index + 1 < m_aRecords.size()
                                    ? m_aRecords[index + 1].name & kNameOffsetMask
                                    : m_strNames.size();
        return std::string_view(m_strNames).substr(at, end - at);
    }
    std::optional<std::size_t> FindIndex(std::string_view name) const;
    void BuildIndex() const;

    std::optional<CRezDirRecord> m_root;  // set by a load that found a valid header
    std::vector<VoiceRecord> m_aRecords;  // the voices in the order found
    std::string m_strNames;               // their file names, back to back
    std::vector<CRezEntry> m_aModules;
    std::vector<std::string> m_aTempFiles;
    std::array<std::uint32_t, rez::kHeaderValueCount> m_rezHeader{};  // offsets 127 to 170
    std::string m_strRezPath;
    std::optional<RezLoadReport::Outcome> m_lastOutcome;  // none before the first load
    PrivateTempFolder m_tempFolder;

    // Lookup index over the voices, built on the first lookup after a load:
    // open addressing, at least two slots per voice, all zero when free.
    struct IndexSlot {
        std::uint32_t hash;   // upper half of the name's hash
        std::uint32_t entry;  // voice index + 1; 0 marks a free slot
    };
    mutable std::vector<IndexSlot> m_aIndex;  // empty until built
};

}  // namespace jibeloom
