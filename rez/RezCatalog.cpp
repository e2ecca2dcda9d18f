/*
 * Reads the game archive's directory into compact tables, answers voice lookups from them and
 * copies single voices out to temporary files. LoadArchive opens the file and ReadCatalog checks
 * signature and header; ReadDirectory then walks the listings recursively, and ReadResource adds
 * the voices and modules it meets. Voices are small records whose names lie together in
 * m_strNames, and the first lookup builds a hash index over them. The archive is not held open
 * after the load: ExtractRange opens it again through m_strRezPath.
 */
#include "rez/RezCatalog.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "base/AsciiCase.h"
#include "base/ByteOrder.h"
#include "base/FileIo.h"
#include "base/FsPath.h"
#include "config/GamePath.h"
#include "config/ShownName.h"
#include "rez/ListingReader.h"
#include "rez/RezFile.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

// FNV-1a over the name as FindVoice compares it.
std::uint64_t HashNoCase(std::string_view name) {
    // The standard 64-bit FNV start value, with its prime below. The case folding has to agree
    // with EqualsNoCase: names that compare equal but hashed differently would not be found.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

void AddModule(std::vector<CRezEntry>& modules, std::span<const unsigned char> fixed,
               std::string_view fileName) {
    // The fixed part holds little-endian words: position, size, time and ID, followed by the type
    // text at 16 and the key count at 20, which ReadResource uses.
    CRezEntry& entry = modules.emplace_back();
    entry.m_nPos = ReadLE32(fixed, 0);
    entry.m_nSize = ReadLE32(fixed, 4);
    entry.m_nTime = ReadLE32(fixed, 8);
    entry.m_nID = ReadLE32(fixed, 12);
    entry.m_strFile = fileName;
    // ReadResource calls this for the types "dll" and "exe" alone, so the name has at least the
    // dot and these three characters.
    entry.m_strType = fileName.substr(fileName.size() - 3);
}

// Whether the resource's data, as its entry's fixed part gives it, lies in
// the file. Data outside it is damage of that resource alone: its entry was
// read whole, so the entries after it are still trusted.
bool DataInFile(std::span<const unsigned char> fixed, std::uint64_t fileSize) {
    const std::uint32_t position = ReadLE32(fixed, 0);
    const std::uint32_t size = ReadLE32(fixed, 4);
    // Written as a subtraction because position + size could wrap in 32 bits: 0xFFFFFFFF + 2 gives
    // 1. The first test keeps the subtraction from going below zero. In a file of 1000 bytes,
    // position 900 allows a size of 100 but not 101.
    return position <= fileSize && size <= fileSize - position;
}

int CloseFile(int fd) {
#ifdef _WIN32
    return _close(fd);
#else
    return ::close(fd);
#endif
}

// True when `text` spells `lower` (lower-case letters) in either case:
// a letter's lower case is its code with 0x20 set, and no other byte's is.
bool IsLetters(std::string_view text, std::string_view lower) {
    // A resource without a type has an empty text and ends here, so it is no module.
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // 'D' is 0x44; with 0x20 set it is 0x64, which is 'd'.
        if ((static_cast<unsigned char>(text[i]) | 0x20) != static_cast<unsigned char>(lower[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// What one load's walk shares across its listings.
struct CRezCatalog::WalkState {
    // The budget starts from fileSize, which has to stay declared before it: members are
    // initialised in the order of their declaration. There is one buffer for each depth that
    // ReadDirectory accepts, 0 to kMaxDepth - 1.
    explicit WalkState(const RezSource& f)
        : file(f), fileSize(f.Size()), budget(fileSize), buffers(kMaxDepth) {}

    const RezSource& file;
    const std::uint64_t fileSize;
    // Collected here and handed to m_aModules after the walk, whereas voices go straight into
    // m_aRecords.
    std::vector<CRezEntry> modules;
    std::unordered_set<std::uint64_t> listings;  // positions of listings entered so far
    std::uint64_t budget = 0;                    // listing bytes left to read
    // One window per depth, reused; sized once so that no window moves while in use.
    std::vector<std::vector<unsigned char>> buffers;
    std::string fileName;  // of the resource being read, reused
};

CRezCatalog::CRezCatalog() = default;

CRezCatalog::~CRezCatalog() = default;

namespace {

CMessage DamagedMessage(const std::string& fileName) {
    return MakeMessage(MessageId::ArchiveDamaged, ShownName(fileName));
}

// Why an open failed, in the words of the load's message; none when the
// system gave no reason.
std::optional<CMessage> OpenFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return MakeMessage(MessageId::ArchiveReasonPermissionDenied);
        case ENOENT:
        case ENOTDIR:
            return MakeMessage(MessageId::ArchiveReasonNoSuchFile);
        case ENAMETOOLONG:
            return MakeMessage(MessageId::ArchiveReasonNameTooLong);
#ifdef ELOOP
        case ELOOP:
            return MakeMessage(MessageId::ArchiveReasonSymlinkLoop);
#endif
        case EISDIR:
            return MakeMessage(MessageId::ArchiveReasonNotRegularFile);
        default:
            if (error == 0) {
                return std::nullopt;
            }
            // Codes without a message of their own are shown in the system's words.
            return MakeMessage(MessageId::ReasonSystem, std::string(std::strerror(error)));
    }
}

}  // namespace

// The result holds either an open source or the message that says why there is none; callers test
// the source. When notAFile is set, the error code is not consulted.
CRezCatalog::OpenResult CRezCatalog::OpenArchive(const std::string& path) const {
    auto file = std::make_unique<RezFile>();
    const FileOpenResult opened = file->Open(path);
    if (opened) {
        return {std::move(file), {}};
    }
    const std::optional<CMessage> reason = opened.notAFile
                                               ? MakeMessage(MessageId::ArchiveReasonNotRegularFile)
                                               : OpenFailureReason(opened.error);
    if (!reason) {
        return {nullptr, MakeMessage(MessageId::ArchiveOpenFailed, ShownName(path))};
    }
    return {nullptr, MakeMessage(MessageId::ArchiveOpenFailedWhy, ShownName(path), *reason)};
}

// The index has to go together with the records, because its slots hold their numbers and
// FindIndex rebuilds it just when it is empty. The archive path and the last outcome stay.
void CRezCatalog::Clear() {
    m_root.reset();
    m_aRecords.clear();
    m_strNames.clear();
    m_aModules.clear();
    m_aIndex.clear();
    m_rezHeader.fill(0);
}

void CRezCatalog::AddVoice(std::span<const unsigned char> fixed, std::string_view fileName,
                           std::size_t typeLength) {
    // Offsets of names must fit below the type's bits, and voice numbers in
    // the lookup index.
    if (fileName.size() > kNameOffsetMask - m_strNames.size() ||
        m_aRecords.size() >= std::size_t{UINT32_MAX - 1}) {
        // LoadArchive catches this, reports the archive as damaged and keeps the voices added
        // before.
        throw std::bad_alloc();
    }
    // The length of m_strNames before the append is the offset where this name will start. Offset
    // 100 with a type of three letters becomes 100 | (3 << kTypeLengthShift); VoiceAt shifts the 3
    // back out.
    const auto name = static_cast<std::uint32_t>(m_strNames.size()) |
                      static_cast<std::uint32_t>(typeLength << kTypeLengthShift);
    m_aRecords.push_back(VoiceRecord{ReadLE32(fixed, 0), ReadLE32(fixed, 4), ReadLE32(fixed, 8),
                                     ReadLE32(fixed, 12), name});
    try {
        m_strNames += fileName;
    } catch (...) {
        // Record and name are added together or not at all; a record without its name would refer
        // to text that is not there.
        m_aRecords.pop_back();
        throw;
    }
}

RezVoice CRezCatalog::VoiceAt(std::size_t index) const {
    const VoiceRecord& r = m_aRecords[index];
    const std::string_view fileName = FileNameOf(index);
    // The type is the tail of the file name: for "hello.WAV" with a type length of 3 it is "WAV",
    // and with 0 it is empty.
    return RezVoice{r.position, r.size,
                    r.time,     r.id,
                    fileName,   fileName.substr(fileName.size() - (r.name >> kTypeLengthShift))};
}

RezLoadReport CRezCatalog::LoadArchive(const std::string& gameFolder) {
    RezLoadReport report;
    const std::optional<std::string> found = FindInFolderNoCase(gameFolder, kGameArchiveName);
    // When the folder holds no such file, the plain joined path is used, so that the failure
    // message still names the place that was tried.
    m_strRezPath = found ? *found : JoinGamePath(gameFolder, kGameArchiveName);
    report.archivePath = m_strRezPath;

    OpenResult opened = OpenArchive(m_strRezPath);
    if (!opened.source) {
        report.outcome = RezLoadReport::Outcome::CannotOpen;
        report.messages.push_back(std::move(opened.message));
        m_lastOutcome = report.outcome;
        return report;
    }
    const fs::path path = ToFsPath(m_strRezPath);
    const std::string fileName = FromFsPath(path.filename());
    try {
        report.outcome = ReadCatalog(*opened.source, FromFsPath(path.stem()));
    } catch (const std::exception&) {
        // Only running out of memory gets here; keep what was read.
        report.outcome = RezLoadReport::Outcome::Damaged;
    }
    if (report.outcome == RezLoadReport::Outcome::NotAnArchive) {
        report.messages.push_back(MakeMessage(MessageId::ArchiveInvalid, ShownName(fileName)));
    } else if (report.outcome == RezLoadReport::Outcome::Damaged) {
        report.messages.push_back(DamagedMessage(fileName));
    }
    std::error_code ec;
    // Kept as an absolute path so that ExtractRange still finds the archive after the working
    // directory has changed. If it cannot be made absolute, the path stays as it was.
    const fs::path absolute = fs::absolute(path, ec);
    if (!ec) {
        m_strRezPath = FromFsPath(absolute);
    }
    report.archivePath = m_strRezPath;
    // Counted from the tables, so a damaged archive reports the voices that were kept.
    report.voices = m_aRecords.size();
    report.modules = m_aModules.size();
    m_lastOutcome = report.outcome;
    return report;
}

std::optional<CMessage> CRezCatalog::NoArchiveMessage() const {
    // No outcome yet means that no load has been tried.
    if (!m_lastOutcome) {
        return NoFolderPlayMessage();
    }
    switch (*m_lastOutcome) {
        case RezLoadReport::Outcome::CannotOpen:
            return MakeMessage(MessageId::VoiceArchiveNotOpened, ShownName(ArchiveFileName()));
        case RezLoadReport::Outcome::NotAnArchive:
            return MakeMessage(MessageId::VoiceArchiveInvalid, ShownName(ArchiveFileName()));
        // Loaded and Damaged come here: both leave a catalogue to search, so there is nothing to
        // explain.
        default:
            return std::nullopt;
    }
}

RezLoadReport::Outcome CRezCatalog::ReadCatalog(const RezSource& file, const std::string& title) {
    Clear();

    // Bytes missing from a short file read as zero.
    unsigned char text[rez::kTextBlockSize] = {};
    file.ReadAt(0, text, sizeof text);
    const std::string_view signature(reinterpret_cast<const char*>(text), 8);
    if (signature != rez::kSignatureRezMgr && signature != rez::kSignatureWinRez) {
        // Clear has already run, so the catalogue is empty and has no root.
        return RezLoadReport::Outcome::NotAnArchive;
    }

    unsigned char values[4 * rez::kHeaderValueCount] = {};
    file.ReadAt(rez::kTextBlockSize, values, sizeof values);
    for (std::size_t i = 0; i < rez::kHeaderValueCount; ++i) {
        m_rezHeader[i] = ReadLE32(values, 4 * i);
    }

    // From here on FindIndex regards the catalogue as present, even if the walk below ends early;
    // voices read before the damage can still be found.
    CRezDirRecord& root = m_root.emplace();
    root.m_strName = title;
    root.m_nPos = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirPos]);
    root.m_nSize = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]);
    root.m_nTime = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirTime]);

    // The bytes after the header proper may be missing in an empty archive;
    // the header itself may not.
    if (file.Size() < rez::kHeaderSize) {
        return RezLoadReport::Outcome::Damaged;
    }
    WalkState state(file);
    // The root has no name of its own, so resources directly in it are not voices.
    const bool intact =
        ReadDirectory(state, m_rezHeader[rez::kRootDirPos],
                      static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]), {}, 0);

    m_aModules = std::move(state.modules);
    return intact ? RezLoadReport::Outcome::Loaded : RezLoadReport::Outcome::Damaged;
}

bool CRezCatalog::ReadDirectory(WalkState& state, std::uint64_t position, std::int64_t size,
                                std::string_view dirName, int depth) {
    // Comes before the position is checked or recorded, so any number of empty directories may
    // share one position.
    if (size == 0) {
        return true;  // an empty directory
    }
    // The order of the tests below matters. A negative size is refused before it is cast to
    // unsigned, and the position is tested before it is subtracted: with 1000 bytes in the file,
    // position 900 and size 200, 200 exceeds the 100 left. Recording the position comes last; a
    // directory that leads back to a listing already entered fails there, which ends loops.
    const std::uint64_t fileSize = state.fileSize;
    // Well-formed listings do not overlap, so together they fit in the file;
    // more than that means listings are being read again and again.
    if (size < 0 || position > fileSize || static_cast<std::uint64_t>(size) > fileSize - position ||
        static_cast<std::uint64_t>(size) > state.budget || depth >= kMaxDepth ||
        !state.listings.insert(position).second) {
        return false;
    }
    // Taken in full at the start, even if damage ends the listing early. In a file of 1000 bytes
    // one listing of 600 leaves 400, so a second of 600 is refused wherever it lies.
    state.budget -= static_cast<std::uint64_t>(size);
    // The buffer belongs to this depth. A listing below fills the next one, so this window, and
    // the directory name viewed in it, stay valid during the recursion.
    ListingReader listing(state.file, position, static_cast<std::uint64_t>(size),
                          state.buffers[static_cast<std::size_t>(depth)]);
    // The directory's own name decides, not its parents': resources in a subfolder of "Voice" are
    // voices just when that subfolder is called "Voice" too, in any case.
    const bool isVoice = EqualsNoCase(dirName, "Voice");
    bool intact = true;
    while (!listing.AtEnd()) {
        const unsigned char* word = listing.Peek(rez::kTypeWordSize);
        if (word == nullptr) {
            // The listing has bytes left, but too few for a type word, or the file gave fewer.
            return false;
        }
        const std::uint32_t type = ReadLE32({word, rez::kTypeWordSize});
        listing.Consume(rez::kTypeWordSize);
        if (type == rez::kResourceEntry) {
            const ResourceRead read = ReadResource(state, listing, isVoice);
            if (read == ResourceRead::Damaged) {
                return false;
            }
            if (read == ResourceRead::DataOutside) {
                // The listing stands at the next entry, so the loop goes on and the damage shows
                // in the result alone.
                intact = false;
            }
        } else if (type == rez::kDirectoryEntry) {
            const unsigned char* fixed = listing.Peek(rez::kDirectoryFixedSize);
            if (fixed == nullptr) {
                return false;
            }
            // Both values are taken before ReadString, which may refill the window that the
            // pointer looks into.
            const std::uint32_t subPosition = ReadLE32({fixed, rez::kDirectoryFixedSize}, 0);
            // Read as signed, so a stored 0xFFFFFFFF becomes -1 and is refused by the recursive
            // call instead of passing for four gigabytes.
            const auto subSize =
                static_cast<std::int32_t>(ReadLE32({fixed, rez::kDirectoryFixedSize}, 4));
            listing.Consume(rez::kDirectoryFixedSize);
            std::string_view name;
            if (!listing.ReadString(name, rez::kMaxNameLength)) {
                return false;
            }
            // Damage below ends only that listing; this one goes on.
            if (!ReadDirectory(state, subPosition, subSize, name, depth + 1)) {
                intact = false;
            }
        } else {
            return false;  // neither kind: the listing is damaged
        }
    }
    return intact;
}

// Passes over the whole entry before deciding whether it is wanted. With a result other than
// Damaged the listing therefore stands at the start of the next entry, which ReadDirectory relies
// on.
CRezCatalog::ResourceRead CRezCatalog::ReadResource(WalkState& state, ListingReader& listing,
                                                    bool isVoice) {
    const unsigned char* p = listing.Peek(rez::kResourceFixedSize);
    if (p == nullptr) {
        return ResourceRead::Damaged;
    }
    // Copied out now: the views do not outlive the next read.
    std::array<unsigned char, rez::kResourceFixedSize> fixed;
    std::copy_n(p, fixed.size(), fixed.begin());
    listing.Consume(rez::kResourceFixedSize);
    std::string_view name;
    if (!listing.ReadString(name, rez::kMaxNameLength)) {
        return ResourceRead::Damaged;
    }
    std::string& fileName = state.fileName;
    // Copied because the name is a view into the window, and skipping the description may replace
    // what is there.
    fileName.assign(name);
    // The description, then four bytes per key.
    if (!listing.SkipString() ||
        !listing.Skip(std::uint64_t{ReadLE32(fixed, 20)} * rez::kKeySize)) {
        // The key count is multiplied in 64 bits: 0x40000000 keys of four bytes are 2^32 bytes,
        // which 32 bits would turn into 0 and pass as no keys at all.
        return ResourceRead::Damaged;
    }
    // The type text is stored back to front and ends at its first zero
    // byte: "VAW" is a WAV. With a type, the file name is "name.TYPE".
    const unsigned char* const typeText = fixed.data() + 16;
    // The bound matters for a type that fills its field and has no zero byte after it.
    std::size_t typeLength = 0;
    while (typeLength < rez::kTypeTextSize && typeText[typeLength] != 0) {
        ++typeLength;
    }
    if (typeLength > 0) {
        std::array<char, 1 + rez::kTypeTextSize> suffix;
        suffix[0] = '.';
        // The name "hello" with the stored type "VAW" becomes "hello.WAV". A resource without a
        // type gets no dot.
        std::reverse_copy(typeText, typeText + typeLength, suffix.begin() + 1);
        fileName.append(suffix.data(), 1 + typeLength);
    }
    // Taken after the append, which may have moved the text. With a length of 0 the view is empty.
    const std::string_view type = std::string_view(fileName).substr(fileName.size() - typeLength);
    const bool isModule = IsLetters(type, "dll") || IsLetters(type, "exe");
    if (!isVoice && !isModule) {
        // Other resources are passed over before the range check, so data outside the file counts
        // as damage just for voices and modules.
        return ResourceRead::Read;
    }
    if (!DataInFile(fixed, state.fileSize)) {
        return ResourceRead::DataOutside;
    }
    if (isVoice) {
        AddVoice(fixed, fileName, typeLength);
    }
    // Not an alternative to the test above: a module inside a "Voice" directory goes into both
    // tables.
    if (isModule) {
        AddModule(state.modules, fixed, fileName);
    }
    return ResourceRead::Read;
}

void CRezCatalog::BuildIndex() const {
    // The size is a power of two, so that a mask can replace the division, and at least twice the
    // number of voices, so that empty slots remain and the probing ends. 100 voices need 200 slots
    // and get 256; no voices still give 16.
    std::size_t slots = 16;
    while (slots < 2 * m_aRecords.size()) {
        slots *= 2;
    }
    std::vector<IndexSlot>& index = m_aIndex;
    // Entry 0 marks a free slot, which is why voice numbers are stored plus one.
    index.assign(slots, IndexSlot{0, 0});
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_aRecords.size(); ++i) {
        const std::string_view name = FileNameOf(i);
        const std::uint64_t hash = HashNoCase(name);
        // The low bits of the hash choose the first slot, and a taken slot leads to the next one,
        // around the end. The high 32 bits are kept in the slot and spare most comparisons of
        // names that differ.
        for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
            IndexSlot& slot = index[s];
            if (slot.entry == 0) {
                slot = IndexSlot{static_cast<std::uint32_t>(hash >> 32),
                                 static_cast<std::uint32_t>(i + 1)};
                break;
            }
            // Of two equal names the first stays; later ones are never found.
            if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
                EqualsNoCase(FileNameOf(slot.entry - 1), name)) {
                break;
            }
        }
    }
}

std::optional<std::size_t> CRezCatalog::FindIndex(std::string_view name) const {
    if (!m_root) {
        return std::nullopt;
    }
    if (m_aIndex.empty()) {
        // The first lookup after a load pays for the index, so this const method writes m_aIndex.
        BuildIndex();
    }
    const std::vector<IndexSlot>& index = m_aIndex;
    const std::uint64_t hash = HashNoCase(name);
    // BuildIndex makes at least 16 slots, so this does not wrap even for a catalogue without
    // voices.
    const std::size_t mask = index.size() - 1;
    for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
        const IndexSlot& slot = index[s];
        // Entries are not removed one by one, so a free slot proves that the name is absent:
        // BuildIndex would have put it here or earlier.
        if (slot.entry == 0) {
            return std::nullopt;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
            EqualsNoCase(FileNameOf(slot.entry - 1), name)) {
            // Back from the stored number plus one to the voice's index.
            return slot.entry - 1;
        }
    }
}

std::optional<RezVoice> CRezCatalog::FindVoice(std::string_view name) const {
    const std::optional<std::size_t> index = FindIndex(name);
    if (!index) {
        return std::nullopt;
    }
    return VoiceAt(*index);
}

std::string CRezCatalog::ArchiveFileName() const {
    const std::string name = FromFsPath(ToFsPath(m_strRezPath).filename());
    // The path is empty before the first load; messages then use the archive's usual name.
    return name.empty() ? std::string(kGameArchiveName) : name;
}

CMessage CRezCatalog::VoiceNotFoundMessage(std::string_view voice) const {
    constexpr std::string_view kWav = ".wav";
    if (voice.size() > kWav.size() &&
        EqualsNoCase(voice.substr(voice.size() - kWav.size()), kWav)) {
        // "hello.WAV" is shown as "hello", while a name that is nothing but ".wav" stays whole.
        voice.remove_suffix(kWav.size());
    }
    return MakeMessage(MessageId::VoiceNotInArchive, voice, ArchiveFileName());
}

RezExtraction CRezCatalog::ExtractVoice(const std::string& name) {
    const std::optional<std::size_t> index = FindIndex(name);
    if (!index) {
        RezExtraction result;
        result.failure = RezExtraction::Failure::NotFound;
        result.message = VoiceNotFoundMessage(name);
        return result;
    }
    const VoiceRecord& r = m_aRecords[*index];
    // The temporary file gets the name as the caller spelled it, which may differ in case from the
    // one in the archive.
    return ExtractRange(name, r.position, r.size);
}

RezExtraction CRezCatalog::ExtractRange(const std::string& name, std::uint32_t position,
                                        std::uint32_t size) {
    RezExtraction result;
    // Moves the result out, so each use has to be the return of the whole method.
    const auto fail = [&result](RezExtraction::Failure failure, CMessage message) {
        result.failure = failure;
        result.message = std::move(message);
        return std::move(result);
    };
    // A hostile archive can name gigabytes; a voice line is a few seconds.
    if (size > kMaxVoiceSize) {
        return fail(RezExtraction::Failure::TooLarge,
                    MakeMessage(MessageId::VoiceTooLarge, ShownName(name), size));
    }
    OpenResult opened = OpenArchive(m_strRezPath);
    if (!opened.source) {
        return fail(RezExtraction::Failure::CannotOpen, std::move(opened.message));
    }
    const RezSource& archive = *opened.source;
    // Checked again although the load did so, because the file may have changed since. The sum is
    // taken in 64 bits and cannot wrap.
    if (std::uint64_t{position} + size > archive.Size()) {
        return fail(RezExtraction::Failure::Damaged, DamagedMessage(ArchiveFileName()));
    }
    std::optional<PrivateTempFolder::CreatedFile> created;
    // A name with a separator could lead out of the private folder, so it is refused before a
    // folder is made.
    if (PrivateTempFolder::IsPlainFileName(name) && m_tempFolder.Ensure()) {
        created = m_tempFolder.CreateFile(name);
    }
    if (!created) {
        return fail(RezExtraction::Failure::CannotWrite,
                    MakeMessage(MessageId::TempFileNotWritten));
    }
    const int fd = created->fd;
    std::string& path = created->path;

    // A voice line is one read and one write; anything longer goes in
    // blocks, so that it never has to fit in memory at once.
    const std::size_t blockSize = std::min<std::size_t>(size, kCopyBlockSize);
    // Not cleared: every byte written is read into it first.
    const std::unique_ptr<unsigned char[]> block(
        new unsigned char[std::max<std::size_t>(blockSize, 1)]);
    bool readOk = true;
    bool writeOk = true;
    std::uint64_t offset = position;
    std::uint32_t left = size;
    // Failures leave the loop with break and not with return, so that the file is closed below. A
    // size of 0 skips the loop and gives an empty file.
    while (left > 0) {
        const std::size_t want = std::min<std::size_t>(left, blockSize);
        const std::size_t got = archive.ReadAt(offset, block.get(), want);
        if (got != want) {
            readOk = false;  // the archive shrank under us
            break;
        }
        if (WriteAll(fd, block.get(), want) != 0) {
            writeOk = false;
            break;
        }
        offset += want;
        left -= static_cast<std::uint32_t>(want);
    }
    // A write error may show up no earlier than at the close, so a failed close counts as a failed
    // write.
    if (CloseFile(fd) != 0) {
        writeOk = false;
    }
    if (!readOk || !writeOk) {
        std::error_code ec;
        // A partial copy is not left behind. It is removed after the close because Windows would
        // refuse while the file is open.
        fs::remove(ToFsPath(path), ec);
        if (!readOk) {
            return fail(RezExtraction::Failure::Damaged, DamagedMessage(ArchiveFileName()));
        }
        return fail(RezExtraction::Failure::CannotWrite,
                    MakeMessage(MessageId::TempFileNotWritten));
    }
    // Copied into the list for DeleteTempFiles before the path is moved into the result.
    // Extracting a voice twice lists its path twice; the second removal then finds nothing.
    m_aTempFiles.push_back(path);
    result.path = std::move(path);
    return result;
}

// Removes the extracted files but keeps the private folder, which the next extraction uses again.
void CRezCatalog::DeleteTempFiles() {
    for (const std::string& path : m_aTempFiles) {
        std::error_code ec;
        fs::remove(ToFsPath(path), ec);  // already gone or in use: dropped all the same
    }
    m_aTempFiles.clear();
}

void CRezCatalog::RemoveTempFolder() {
    // Empties the list as well, so that no paths into the removed folder remain. A later
    // extraction makes a new folder through Ensure.
    DeleteTempFiles();
    m_tempFolder.Remove();
}

}  // namespace jibeloom
