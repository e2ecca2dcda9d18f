#include "rez/RezCatalog.h"

#include <algorithm>
#include <bit>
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
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t count) {
    while (count > 0) {
#ifdef _WIN32
        const int chunk = count > (1u << 30) ? (1 << 30) : static_cast<int>(count);
        const int written = _write(fd, data, static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (written <= 0) {
            return false;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void AddModule(std::vector<CRezEntry>& modules, const unsigned char fixed[16],
               std::string_view fileName) {
    CRezEntry& entry = modules.emplace_back();
    entry.m_nPos = rez::ReadLE32(fixed);
    entry.m_nSize = rez::ReadLE32(fixed + 4);
    entry.m_nTime = rez::ReadLE32(fixed + 8);
    entry.m_nID = rez::ReadLE32(fixed + 12);
    entry.m_strFile = fileName;
    entry.m_strType = fileName.substr(fileName.size() - 3);
}

// Names up to this length are copied in one fixed-size step.
constexpr std::size_t kShortName = 16;

// The shortest resource entry: type word, fixed part, empty name and description.
constexpr std::size_t kMinResourceEntry = rez::kTypeWordSize + rez::kResourceFixedSize + 2;

// Writes "." and the type text at `out` when the type is not empty, and
// gives the type's length. The text is stored back to front and ends at its
// first zero byte. Writes up to eight bytes at `out` in any case.
std::size_t AppendType(char* out, std::uint32_t word) {
    const std::uint32_t zeros = (word - 0x01010101u) & ~word & 0x80808080u;
    const std::size_t length =
        zeros == 0 ? 4 : static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    if (length == 0) {
        return 0;
    }
    if constexpr (std::endian::native == std::endian::little) {
        // Turned around in one step: the type's last byte comes first.
        if (length < 4) {
            word &= (std::uint32_t{1} << (8 * length)) - 1;
        }
        const std::uint32_t turned =
            (word >> 24) | ((word >> 8) & 0xff00u) | ((word << 8) & 0xff0000u) | (word << 24);
        const std::uint64_t text = turned >> (8 * (4 - length));
        const std::uint64_t suffix = (text << 8) | '.';
        std::memcpy(out, &suffix, 8);
    } else {
        out[0] = '.';
        for (std::size_t i = 0; i < length; ++i) {
            out[1 + i] = static_cast<char>(word >> (8 * (length - 1 - i)));
        }
    }
    return length;
}

// The type text is stored back to front: "LLD" is a DLL, "EXE" an EXE; here
// read as a little-endian word. Runs for every resource of the archive.
bool IsModuleWord(std::uint32_t word) {
    // Setting bit 5 lowers a letter, and turns no other byte into l, d, e or x.
    const std::uint32_t lower = word | 0x00202020u;
    return (word >> 24) == 0 && (lower == 0x00646c6cu || lower == 0x00657865u);
}

// Whether the resource's data, as its entry's fixed part gives it, lies in
// the file. Data outside it is damage of that resource alone: its entry was
// read whole, so the entries after it are still trusted.
bool DataInFile(const unsigned char* fixed, std::uint64_t fileSize) {
    const std::uint32_t position = rez::ReadLE32(fixed);
    const std::uint32_t size = rez::ReadLE32(fixed + 4);
    return position <= fileSize && size <= fileSize - position;
}

// For a name at `name` with eight bytes of the window at hand: a mark in the
// top bit of each zero byte among those eight, none when the first seven
// hold no zero (a longer name, or too little window: the caller searches).
// Exact for every byte, unlike the usual borrowing test.
std::uint64_t ShortNameZeros(const unsigned char* name, const unsigned char* end) {
    if constexpr (std::endian::native != std::endian::little) {
        return 0;
    }
    if (end - name < 8) {
        return 0;
    }
    std::uint64_t v;
    std::memcpy(&v, name, 8);
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const std::uint64_t zeros = ~(((v & kLow7) + kLow7) | v) & ~kLow7;
    return (zeros & 0x0080808080808080ull) != 0 ? zeros : 0;
}

// The offset of the first zero byte among the `count` at `p`, or `count`.
// Eight bytes at a time where the machine's byte order allows it: a name is
// looked for in every entry of the archive.
std::size_t ZeroAt(const unsigned char* p, std::size_t count) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            const std::uint64_t zeros = (v - kOnes) & ~v & kHighs;
            if (zeros != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
            }
        }
    }
    while (i < count && p[i] != 0) {
        ++i;
    }
    return i;
}

int CloseFile(int fd) {
#ifdef _WIN32
    return _close(fd);
#else
    return ::close(fd);
#endif
}

}  // namespace

// What one load's walk shares across its listings.
struct CRezCatalog::WalkState {
    explicit WalkState(const RezSource& f) : file(f), budget(f.Size()), buffers(kMaxDepth) {}

    const RezSource& file;
    std::vector<CRezEntry> modules;
    std::unordered_set<std::uint64_t> listings;  // positions of listings entered so far
    std::uint64_t budget = 0;                    // listing bytes left to read
    // One window per depth, reused; sized once so that no window moves while in use.
    std::vector<std::vector<unsigned char>> buffers;
};

CRezCatalog::CRezCatalog() = default;

CRezCatalog::~CRezCatalog() = default;

namespace {

std::string DamagedMessage(const std::string& fileName) {
    return "File: '" + ShownName(fileName) + "' is damaged; some voices may be missing.";
}

// Why an open failed, in the words of the load's message.
std::string OpenFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOENT:
        case ENOTDIR:
            return "does not exist";
        case ENAMETOOLONG:
            return "name too long";
#ifdef ELOOP
        case ELOOP:
            return "too many symbolic links";
#endif
        case EISDIR:
            return "not a regular file";
        default:
            return error != 0 ? std::strerror(error) : std::string();
    }
}

}  // namespace

std::unique_ptr<RezSource> CRezCatalog::OpenArchive(const std::string& path,
                                                    std::string& message) const {
    auto file = std::make_unique<RezFile>();
    if (file->Open(path)) {
        return file;
    }
    const std::string reason =
        file->NotAFile() ? "not a regular file" : OpenFailureReason(file->OpenError());
    message = "Error opening: " + ShownName(path) + (reason.empty() ? "" : " (" + reason + ")");
    return nullptr;
}

void CRezCatalog::Clear() {
    m_root.reset();
    m_records.Release();
    m_names.Release();
    m_nVoices = 0;
    m_nNamesUsed = 0;
    m_aModules.clear();
    m_index.Release();
    m_nIndexSlots = 0;
    m_rezHeader.fill(0);
}

void CRezCatalog::GrowStorage(std::size_t records, std::size_t nameBytes) {
    // Offsets of names must fit below the type's bits, and voice numbers in
    // the lookup index.
    if (nameBytes > kNameOffsetMask - m_nNamesUsed ||
        records > std::size_t{UINT32_MAX - 1} - m_nVoices) {
        throw std::bad_alloc();
    }
    m_records.Grow((m_nVoices + records) * sizeof(VoiceRecord), m_nVoices * sizeof(VoiceRecord));
    m_names.Grow(m_nNamesUsed + nameBytes, m_nNamesUsed);
}

void CRezCatalog::WriteRecord(VoiceRecord& r, const unsigned char fixed[16],
                              std::size_t nameOffset, std::size_t typeLength) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&r, fixed, 16);  // position, size, time and ID as stored
    } else {
        r.position = rez::ReadLE32(fixed);
        r.size = rez::ReadLE32(fixed + 4);
        r.time = rez::ReadLE32(fixed + 8);
        r.id = rez::ReadLE32(fixed + 12);
    }
    r.name = static_cast<std::uint32_t>(nameOffset) |
             static_cast<std::uint32_t>(typeLength << kTypeLengthShift);
}

void CRezCatalog::AddVoice(const unsigned char fixed[16], std::size_t fileLength,
                           std::size_t typeLength) {
    WriteRecord(Records()[m_nVoices], fixed, m_nNamesUsed, typeLength);
    m_nNamesUsed += fileLength;
    ++m_nVoices;
}

RezVoice CRezCatalog::VoiceAt(std::size_t index) const {
    const VoiceRecord& r = Records()[index];
    const std::string_view fileName = FileNameOf(index);
    return RezVoice{r.position, r.size,
                    r.time,     r.id,
                    fileName,   fileName.substr(fileName.size() - (r.name >> kTypeLengthShift))};
}

RezLoadReport CRezCatalog::LoadArchive(const std::string& gameFolder) {
    RezLoadReport report;
    const std::optional<std::string> found = FindInFolderNoCase(gameFolder, kArchiveName);
    m_strRezPath = found ? *found : JoinGamePath(gameFolder, kArchiveName);
    report.archivePath = m_strRezPath;

    std::string message;
    const std::unique_ptr<RezSource> file = OpenArchive(m_strRezPath, message);
    if (!file) {
        report.outcome = RezLoadReport::Outcome::CannotOpen;
        report.messages.push_back(std::move(message));
        m_lastOutcome = report.outcome;
        return report;
    }
    const fs::path path = ToFsPath(m_strRezPath);
    const std::string fileName = FromFsPath(path.filename());
    try {
        Serialize(*file, fileName, FromFsPath(path.stem()), report);
    } catch (const std::exception&) {
        // Only running out of memory gets here; keep what was read.
        report.outcome = RezLoadReport::Outcome::Damaged;
        report.messages.push_back(DamagedMessage(fileName));
    }
    // The catalogue is complete: give back the room it did not fill.
    m_records.Fit(m_nVoices * sizeof(VoiceRecord));
    m_names.Fit(m_nNamesUsed);
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (!ec) {
        m_strRezPath = FromFsPath(absolute);
    }
    report.archivePath = m_strRezPath;
    report.voices = m_nVoices;
    report.modules = m_aModules.size();
    m_lastOutcome = report.outcome;
    return report;
}

std::string CRezCatalog::NoArchiveMessage() const {
    if (!m_lastOutcome) {
        return kNoFolderPlayMessage;
    }
    switch (*m_lastOutcome) {
        case RezLoadReport::Outcome::CannotOpen:
            return "The voice cannot be played: " + ShownName(ArchiveFileName()) +
                   " could not be opened.";
        case RezLoadReport::Outcome::NotAnArchive:
            return "The voice cannot be played: " + ShownName(ArchiveFileName()) +
                   " is not a valid archive.";
        default:
            return {};
    }
}

void CRezCatalog::Serialize(const RezSource& file, const std::string& fileName,
                            const std::string& title, RezLoadReport& report) {
    Clear();

    // Bytes missing from a short file read as zero.
    unsigned char text[rez::kTextBlockSize] = {};
    file.ReadAt(0, text, sizeof text);
    const std::string_view signature(reinterpret_cast<const char*>(text), 8);
    if (signature != rez::kSignatureRezMgr && signature != rez::kSignatureWinRez) {
        report.outcome = RezLoadReport::Outcome::NotAnArchive;
        report.messages.push_back("File: '" + ShownName(fileName) +
                                  "' does not appear to be a Valid Rez File!");
        return;
    }

    unsigned char values[4 * rez::kHeaderValueCount] = {};
    file.ReadAt(rez::kTextBlockSize, values, sizeof values);
    for (std::size_t i = 0; i < rez::kHeaderValueCount; ++i) {
        m_rezHeader[i] = rez::ReadLE32(values + 4 * i);
    }

    CRezDirRecord& root = m_root.emplace();
    root.m_strName = title;
    root.m_nPos = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirPos]);
    root.m_nSize = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]);
    root.m_nTime = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirTime]);

    // The bytes after the header proper may be missing in an empty archive;
    // the header itself may not.
    if (file.Size() < rez::kHeaderSize) {
        report.outcome = RezLoadReport::Outcome::Damaged;
        report.messages.push_back(DamagedMessage(fileName));
        return;
    }
    // Listings hold at most the file, and each voice takes at least
    // kMinResourceEntry bytes of one, more than its file name: room for
    // that much is reserved up front, and only what the voices fill is used.
    const std::uint64_t most = std::min<std::uint64_t>(file.Size(), SIZE_MAX / 2);
    m_records.Reset(0, static_cast<std::size_t>(most / kMinResourceEntry) * sizeof(VoiceRecord));
    m_names.Reset(0, static_cast<std::size_t>(most));
    WalkState state(file);
    // The root has no name of its own, so resources directly in it are not voices.
    const bool intact =
        ReadDirectory(state, m_rezHeader[rez::kRootDirPos],
                      static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]), {}, 0);

    m_aModules = std::move(state.modules);
    report.outcome = intact ? RezLoadReport::Outcome::Loaded : RezLoadReport::Outcome::Damaged;
    if (!intact) {
        report.messages.push_back(DamagedMessage(fileName));
    }
}

bool CRezCatalog::ReadDirectory(WalkState& state, std::uint64_t position, std::int64_t size,
                                std::string_view dirName, int depth) {
    if (size == 0) {
        return true;  // an empty directory
    }
    const std::uint64_t fileSize = state.file.Size();
    // Well-formed listings do not overlap, so together they fit in the file;
    // more than that means listings are being read again and again.
    if (size < 0 || position > fileSize || static_cast<std::uint64_t>(size) > fileSize - position ||
        static_cast<std::uint64_t>(size) > state.budget || depth >= kMaxDepth ||
        !state.listings.insert(position).second) {
        return false;
    }
    state.budget -= static_cast<std::uint64_t>(size);
    ListingReader listing(state.file, position, static_cast<std::uint64_t>(size),
                          state.buffers[static_cast<std::size_t>(depth)]);
    const bool isVoice = EqualsNoCase(dirName, "Voice");
    bool intact = true;
    std::string_view name;
    for (;;) {
        // Most entries are resources lying whole in the window; the loop
        // below reads the others one at a time.
        ReadResourceRun(state, listing, isVoice, intact);
        if (listing.AtEnd()) {
            break;
        }
        const unsigned char* word = listing.Peek(rez::kTypeWordSize);
        if (word == nullptr) {
            return false;
        }
        const std::uint32_t type = rez::ReadLE32(word);
        listing.Consume(rez::kTypeWordSize);
        if (type == rez::kDirectoryEntry) {
            const unsigned char* fixed = listing.Peek(rez::kDirectoryFixedSize);
            if (fixed == nullptr) {
                return false;
            }
            const std::uint32_t subPosition = rez::ReadLE32(fixed);
            const auto subSize = static_cast<std::int32_t>(rez::ReadLE32(fixed + 4));
            listing.Consume(rez::kDirectoryFixedSize);
            if (!listing.ReadString(name, rez::kMaxNameLength)) {
                return false;
            }
            // Damage below ends only that listing; this one goes on.
            if (!ReadDirectory(state, subPosition, subSize, name, depth + 1)) {
                intact = false;
            }
        } else if (type == rez::kResourceEntry) {
            const unsigned char* p = listing.Peek(rez::kResourceFixedSize);
            if (p == nullptr) {
                return false;
            }
            unsigned char fixed[rez::kResourceFixedSize];
            std::memcpy(fixed, p, sizeof fixed);
            listing.Consume(rez::kResourceFixedSize);
            if (!listing.ReadString(name, rez::kMaxNameLength)) {
                return false;
            }
            // Copied out now: the view does not outlive the next read. A
            // voice's name goes straight to where the catalogue keeps it.
            char moduleName[kMaxFileNameLength + kNameSlack];
            const std::uint32_t typeWord = rez::ReadLE32(fixed + 16);
            const bool isModule = IsModuleWord(typeWord);
            if (isVoice) {
                MakeRoom(1, kMaxFileNameLength + kNameSlack);
            }
            char* const fileName = isVoice ? Names() + m_nNamesUsed : moduleName;
            std::size_t fileLength = name.size();
            if (isVoice || isModule) {
                for (std::size_t i = 0; i < fileLength; ++i) {  // names are short
                    fileName[i] = name[i];
                }
            }
            if (!listing.SkipString() ||
                !listing.Skip(std::uint64_t{rez::ReadLE32(fixed + 20)} * rez::kKeySize)) {
                return false;
            }
            if (!isVoice && !isModule) {
                continue;
            }
            if (!DataInFile(fixed, fileSize)) {
                intact = false;
                continue;
            }
            // With a type, the file name is "name.TYPE".
            const std::size_t typeLength = AppendType(fileName + fileLength, typeWord);
            if (typeLength > 0) {
                fileLength += typeLength + 1;
            }
            if (isModule) {
                AddModule(state.modules, fixed, std::string_view(fileName, fileLength));
            }
            if (isVoice) {
                AddVoice(fixed, fileLength, typeLength);
            }
        } else {
            return false;  // neither kind: the listing is damaged
        }
    }
    return intact;
}

void CRezCatalog::ReadResourceRun(WalkState& state, ListingReader& listing, bool isVoice,
                                  bool& intact) {
    const std::uint64_t fileSize = state.file.Size();
    std::size_t available = 0;
    const unsigned char* const start = listing.Window(ListingReader::kMaxPeek, available);
    const unsigned char* const end = start + available;
    if (isVoice) {
        // Every entry takes more of the window than its file name takes of
        // the arena, so the whole run fits without another check.
        MakeRoom(available / kMinResourceEntry + 1, available + kNameSlack);
    }
    // Kept in locals for the run: the stores into the arena could otherwise
    // alias the members, which would then be read again for every entry.
    VoiceRecord* const records = Records();
    char* const names = Names();
    std::size_t voices = m_nVoices;
    std::size_t namesUsed = m_nNamesUsed;
    // "." and the type, kept from the last entry: most entries share one type.
    std::uint32_t lastType = 0;
    char typeSuffix[8] = {};
    std::size_t typeLength = 0;
    const unsigned char* p = start;
    while (static_cast<std::size_t>(end - p) >= kMinResourceEntry &&
           rez::ReadLE32(p) == rez::kResourceEntry) {
        const unsigned char* const fixed = p + rez::kTypeWordSize;
        const unsigned char* const name = fixed + rez::kResourceFixedSize;
        const unsigned char* keys = nullptr;
        std::size_t nameLength = 0;
        if (const std::uint64_t zeros = ShortNameZeros(name, end)) {
            // A name of up to seven bytes; the usual empty description
            // follows it in the same eight bytes.
            nameLength = static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
            const std::uint64_t terminator = zeros & (~zeros + 1);
            if ((zeros & (terminator << 8)) != 0) {
                keys = name + nameLength + 2;
            }
        } else {
            // The name's terminator among its longest length + 1 bytes, in the window.
            const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(end - name),
                                                           rez::kMaxNameLength + 1);
            nameLength = ZeroAt(name, span);
            if (nameLength == span) {
                break;  // longer than a name may be, or past the window: the slow path decides
            }
        }
        if (keys == nullptr) {
            const unsigned char* description = name + nameLength + 1;
            if (description == end) {
                break;
            }
            if (*description != 0) {
                const void* zero =
                    std::memchr(description, 0, static_cast<std::size_t>(end - description));
                if (zero == nullptr) {
                    break;
                }
                description = static_cast<const unsigned char*>(zero);
            }
            keys = description + 1;
        }
        const std::uint64_t keyBytes = std::uint64_t{rez::ReadLE32(fixed + 20)} * rez::kKeySize;
        if (keyBytes > static_cast<std::uint64_t>(end - keys)) {
            break;
        }
        p = keys + keyBytes;

        const std::uint32_t typeWord = rez::ReadLE32(fixed + 16);
        const bool isModule = IsModuleWord(typeWord);
        if (!isVoice && !isModule) {
            continue;
        }
        if (!DataInFile(fixed, fileSize)) {
            intact = false;
            continue;
        }
        char moduleName[kMaxFileNameLength + kNameSlack];
        char* const fileName = isVoice ? names + namesUsed : moduleName;
        if (nameLength < kShortName && static_cast<std::size_t>(end - name) >= kShortName) {
            // A short name in one fixed-size copy; the bytes after it are
            // overwritten next or lie in the slack.
            std::memcpy(fileName, name, kShortName);
        } else {
            std::memcpy(fileName, name, nameLength);
        }
        if (typeWord != lastType) {
            lastType = typeWord;
            std::memset(typeSuffix, 0, sizeof typeSuffix);
            typeLength = AppendType(typeSuffix, typeWord);
        }
        std::memcpy(fileName + nameLength, typeSuffix, sizeof typeSuffix);
        const std::size_t fileLength = nameLength + (typeLength > 0 ? typeLength + 1 : 0);
        if (isVoice) {
            WriteRecord(records[voices++], fixed, namesUsed, typeLength);
            namesUsed += fileLength;
        }
        if (isModule) {
            m_nVoices = voices;  // kept should the module's copy run out of memory
            m_nNamesUsed = namesUsed;
            AddModule(state.modules, fixed, std::string_view(fileName, fileLength));
        }
    }
    m_nVoices = voices;
    m_nNamesUsed = namesUsed;
    listing.Consume(static_cast<std::size_t>(p - start));
}

void CRezCatalog::BuildIndex() const {
    std::size_t slots = 16;
    while (slots < 2 * m_nVoices) {
        slots *= 2;
    }
    // Fresh memory is zero, and so every slot free.
    m_index.Reset(slots * sizeof(IndexSlot), slots * sizeof(IndexSlot));
    m_nIndexSlots = slots;
    IndexSlot* const index = reinterpret_cast<IndexSlot*>(m_index.Data());
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_nVoices; ++i) {
        const std::string_view name = FileNameOf(i);
        const std::uint64_t hash = HashNoCase(name);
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
    if (m_nIndexSlots == 0) {
        BuildIndex();
    }
    const IndexSlot* const index = reinterpret_cast<const IndexSlot*>(m_index.Data());
    const std::uint64_t hash = HashNoCase(name);
    const std::size_t mask = m_nIndexSlots - 1;
    for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
        const IndexSlot& slot = index[s];
        if (slot.entry == 0) {
            return std::nullopt;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
            EqualsNoCase(FileNameOf(slot.entry - 1), name)) {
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
    return name.empty() ? std::string(kArchiveName) : name;
}

std::string CRezCatalog::VoiceNotFoundMessage(std::string_view voice) const {
    constexpr std::string_view kWav = ".wav";
    if (voice.size() > kWav.size() && EqualsNoCase(voice.substr(voice.size() - kWav.size()), kWav)) {
        voice.remove_suffix(kWav.size());
    }
    return "Voice " + std::string(voice) + " is not in " + ArchiveFileName();
}

RezExtraction CRezCatalog::ExtractVoice(const std::string& name) {
    const std::optional<std::size_t> index = FindIndex(name);
    if (!index) {
        RezExtraction result;
        result.failure = RezExtraction::Failure::NotFound;
        result.message = VoiceNotFoundMessage(name);
        return result;
    }
    const VoiceRecord& r = Records()[*index];
    return ExtractRange(name, r.position, r.size);
}

RezExtraction CRezCatalog::ExtractRange(const std::string& name, std::uint32_t position,
                                        std::uint32_t size) {
    RezExtraction result;
    const auto fail = [&result](RezExtraction::Failure failure, std::string message) {
        result.failure = failure;
        result.message = std::move(message);
        return std::move(result);
    };
    // A hostile archive can name gigabytes; a voice line is a few seconds.
    if (size > kMaxVoiceSize) {
        return fail(RezExtraction::Failure::TooLarge,
                    "The voice '" + ShownName(name) + "' is too large to play: " +
                        std::to_string(size) + " bytes, more than 64 MiB.");
    }
    std::string openMessage;
    const std::unique_ptr<RezSource> source = OpenArchive(m_strRezPath, openMessage);
    if (!source) {
        return fail(RezExtraction::Failure::CannotOpen, std::move(openMessage));
    }
    const RezSource& archive = *source;
    if (std::uint64_t{position} + size > archive.Size()) {
        return fail(RezExtraction::Failure::Damaged, DamagedMessage(ArchiveFileName()));
    }
    std::optional<PrivateTempFolder::CreatedFile> created;
    if (PrivateTempFolder::IsPlainFileName(name) && m_tempFolder.Ensure()) {
        created = m_tempFolder.CreateFile(name);
    }
    if (!created) {
        return fail(RezExtraction::Failure::CannotWrite, "Error writing temp File");
    }
    const int fd = created->fd;
    std::string& path = created->path;

    // Stream the resource; a voice never has to fit in memory at once.
    std::vector<unsigned char> block(std::min<std::size_t>(size, kCopyBlockSize));
    bool readOk = true;
    bool writeOk = true;
    std::uint64_t offset = position;
    std::uint32_t left = size;
    while (left > 0) {
        const std::size_t want = std::min<std::size_t>(left, block.size());
        const std::size_t got = archive.ReadAt(offset, block.data(), want);
        if (got != want) {
            readOk = false;  // the archive shrank under us
            break;
        }
        if (!WriteAll(fd, block.data(), want)) {
            writeOk = false;
            break;
        }
        offset += want;
        left -= static_cast<std::uint32_t>(want);
    }
    if (CloseFile(fd) != 0) {
        writeOk = false;
    }
    if (!readOk || !writeOk) {
        std::error_code ec;
        fs::remove(ToFsPath(path), ec);
        if (!readOk) {
            return fail(RezExtraction::Failure::Damaged, DamagedMessage(ArchiveFileName()));
        }
        return fail(RezExtraction::Failure::CannotWrite, "Error writing temp File");
    }
    m_aTempFiles.push_back(path);
    result.path = std::move(path);
    return result;
}

void CRezCatalog::DeleteTempFiles() {
    for (const std::string& path : m_aTempFiles) {
        std::error_code ec;
        fs::remove(ToFsPath(path), ec);  // already gone or in use: dropped all the same
    }
    m_aTempFiles.clear();
}

void CRezCatalog::RemoveTempFolder() {
    DeleteTempFiles();
    m_tempFolder.Remove();
}

}  // namespace jibeloom
