#include "rez/RezCatalog.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "config/GamePath.h"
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

// FNV-1a over the name as FindEntry compares it.
std::uint64_t HashNoCase(const std::string& name) {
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

int CloseFile(int fd) {
#ifdef _WIN32
    return _close(fd);
#else
    return ::close(fd);
#endif
}

}  // namespace

// The voices as the walk found them, as compact records written one after
// another into blocks that never move: position, size, time and ID (four
// 32-bit values), the file name's length (16 bits), the type's length (8
// bits; the type is the end of the file name), then the file name. The
// catalogue's entries are made from them once, at their final count, so that
// no entry is moved or copied while the catalogue grows, and no staging
// buffer is copied and touched again as it grows either.
struct StagedVoices {
    static constexpr std::size_t kFixedSize = 4 * 4 + 2 + 1;
    static constexpr std::size_t kBlockSize = 64 * 1024;

    void Add(const unsigned char fixed[16], const char* fileName, std::size_t fileLength,
             std::size_t typeLength) {
        const std::size_t need = kFixedSize + fileLength;
        if (m_blocks.empty() || kBlockSize - m_used.back() < need) {
            m_blocks.emplace_back(new unsigned char[kBlockSize]);
            m_used.push_back(0);
        }
        unsigned char* p = m_blocks.back().get() + m_used.back();
        std::memcpy(p, fixed, 16);
        p[16] = static_cast<unsigned char>(fileLength);
        p[17] = static_cast<unsigned char>(fileLength >> 8);
        p[18] = static_cast<unsigned char>(typeLength);
        std::memcpy(p + kFixedSize, fileName, fileLength);
        m_used.back() += need;
        ++m_nCount;
    }

    void AppendTo(std::vector<CRezEntry>& entries) const {
        entries.reserve(entries.size() + m_nCount);
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const unsigned char* p = m_blocks[b].get();
            const unsigned char* const end = p + m_used[b];
            while (p < end) {
                const std::size_t fileLength = std::size_t{p[16]} | (std::size_t{p[17]} << 8);
                const std::size_t typeLength = p[18];
                const char* name = reinterpret_cast<const char*>(p + kFixedSize);
                CRezEntry& entry = entries.emplace_back();
                entry.m_nPos = rez::ReadLE32(p);
                entry.m_nSize = rez::ReadLE32(p + 4);
                entry.m_nTime = rez::ReadLE32(p + 8);
                entry.m_nID = rez::ReadLE32(p + 12);
                entry.m_strFile.assign(name, fileLength);
                entry.m_strType.assign(name + fileLength - typeLength, typeLength);
                p += kFixedSize + fileLength;
            }
        }
    }

    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    std::vector<std::size_t> m_used;  // bytes written into each block
    std::size_t m_nCount = 0;
};

// What one load's walk shares across its listings.
struct CRezCatalog::WalkState {
    explicit WalkState(const RezFile& f) : file(f), budget(f.Size()), buffers(kMaxDepth) {}

    const RezFile& file;
    StagedVoices staged;
    std::unordered_set<std::uint64_t> listings;  // positions of listings entered so far
    std::uint64_t budget = 0;                    // listing bytes left to read
    // One window per depth, reused; sized once so that no window moves while in use.
    std::vector<std::vector<unsigned char>> buffers;
};

CRezCatalog::CRezCatalog() = default;

CRezCatalog::~CRezCatalog() = default;

void CRezCatalog::SetReporter(Reporter reporter) {
    m_reporter = std::move(reporter);
}

void CRezCatalog::Report(const std::string& message) const {
    if (m_reporter) {
        m_reporter(message);
    }
}

void CRezCatalog::ReportDamaged(const std::string& fileName) const {
    Report("File: '" + fileName + "' is damaged; some voices may be missing.");
}

void CRezCatalog::LoadArchive(const std::string& gameFolder) {
    const std::optional<std::string> found = FindInFolderNoCase(gameFolder, kArchiveName);
    m_strRezPath = found ? *found : JoinGamePath(gameFolder, kArchiveName);

    RezFile file;
    if (!file.Open(m_strRezPath)) {
        Report("Error opening: " + m_strRezPath);
        return;
    }
    const fs::path path = ToFsPath(m_strRezPath);
    const std::string fileName = FromFsPath(path.filename());
    try {
        Serialize(file, fileName, FromFsPath(path.stem()));
    } catch (const std::exception&) {
        // Only running out of memory gets here; keep what was read.
        ReportDamaged(fileName);
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (!ec) {
        m_strRezPath = FromFsPath(absolute);
    }
}

void CRezCatalog::Serialize(const RezFile& file, const std::string& fileName,
                            const std::string& title) {
    m_aDirs.clear();
    m_index.clear();
    m_nIndexed = 0;
    m_rezHeader.fill(0);

    // Bytes missing from a short file read as zero.
    unsigned char text[rez::kTextBlockSize] = {};
    file.ReadAt(0, text, sizeof text);
    const std::string_view signature(reinterpret_cast<const char*>(text), 8);
    if (signature != rez::kSignatureRezMgr && signature != rez::kSignatureWinRez) {
        Report("File: '" + fileName + "' does not appear to be a Valid Rez File!");
        return;
    }

    unsigned char values[4 * rez::kHeaderValueCount] = {};
    file.ReadAt(rez::kTextBlockSize, values, sizeof values);
    for (std::size_t i = 0; i < rez::kHeaderValueCount; ++i) {
        m_rezHeader[i] = rez::ReadLE32(values + 4 * i);
    }

    CRezDirRecord root;
    root.m_strName = title;
    root.m_nPos = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirPos]);
    root.m_nSize = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]);
    root.m_nTime = static_cast<std::int32_t>(m_rezHeader[rez::kRootDirTime]);
    m_aDirs.push_back(std::move(root));

    // The bytes after the header proper may be missing in an empty archive;
    // the header itself may not.
    if (file.Size() < rez::kHeaderSize) {
        ReportDamaged(fileName);
        return;
    }
    WalkState state(file);
    // The root has no name of its own, so resources directly in it are not voices.
    const bool intact =
        ReadDirectory(state, m_rezHeader[rez::kRootDirPos],
                      static_cast<std::int32_t>(m_rezHeader[rez::kRootDirSize]), std::string(), 0);

    state.staged.AppendTo(m_aDirs.front().m_aEntries);
    if (!intact) {
        ReportDamaged(fileName);
    }
}

bool CRezCatalog::ReadDirectory(WalkState& state, std::uint64_t position, std::int64_t size,
                                const std::string& dirName, int depth) {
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
    while (!listing.AtEnd()) {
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
            if (!ReadDirectory(state, subPosition, subSize, std::string(name), depth + 1)) {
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
            // Copied out now: the view does not outlive the next read.
            char fileName[rez::kMaxNameLength + 1 + rez::kTypeTextSize];
            std::size_t fileLength = name.size();
            if (isVoice) {
                std::memcpy(fileName, name.data(), name.size());
            }
            if (!listing.SkipString() ||
                !listing.Skip(std::uint64_t{rez::ReadLE32(fixed + 20)} * rez::kKeySize)) {
                return false;
            }
            const std::uint32_t dataPos = rez::ReadLE32(fixed);
            const std::uint32_t dataSize = rez::ReadLE32(fixed + 4);
            if (dataPos > fileSize || dataSize > fileSize - dataPos) {
                return false;
            }
            if (!isVoice) {
                continue;
            }
            // The type text is stored back to front and ends at its first zero
            // byte; with one, the file name is "name.TYPE".
            std::size_t typeLength = 0;
            while (typeLength < rez::kTypeTextSize && fixed[16 + typeLength] != 0) {
                ++typeLength;
            }
            if (typeLength > 0) {
                fileName[fileLength++] = '.';
                for (std::size_t i = 0; i < typeLength; ++i) {
                    fileName[fileLength++] = static_cast<char>(fixed[16 + typeLength - 1 - i]);
                }
            }
            state.staged.Add(fixed, fileName, fileLength, typeLength);
        } else {
            return false;  // neither kind: the listing is damaged
        }
    }
    return intact;
}

void CRezCatalog::BuildIndex() const {
    m_index.clear();
    m_nIndexed = 0;
    if (m_aDirs.empty()) {
        return;
    }
    const std::vector<CRezEntry>& entries = m_aDirs.front().m_aEntries;
    std::size_t slots = 16;
    while (slots < 2 * entries.size()) {
        slots *= 2;
    }
    m_index.assign(slots, IndexSlot{});
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint64_t hash = HashNoCase(entries[i].m_strFile);
        for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
            IndexSlot& slot = m_index[s];
            if (slot.entry == 0) {
                slot = IndexSlot{static_cast<std::uint32_t>(hash >> 32),
                                 static_cast<std::uint32_t>(i + 1)};
                break;
            }
            // Of two equal names the first stays; later ones are never found.
            if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
                EqualsNoCase(entries[slot.entry - 1].m_strFile, entries[i].m_strFile)) {
                break;
            }
        }
    }
    m_nIndexed = entries.size();
}

int CRezCatalog::FindEntry(std::string name) const {
    if (m_aDirs.empty()) {
        return -1;
    }
    const std::vector<CRezEntry>& entries = m_aDirs.front().m_aEntries;
    if (m_index.empty() || m_nIndexed != entries.size()) {
        BuildIndex();
    }
    const std::uint64_t hash = HashNoCase(name);
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
        const IndexSlot& slot = m_index[s];
        if (slot.entry == 0) {
            return -1;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash >> 32) &&
            EqualsNoCase(entries[slot.entry - 1].m_strFile, name)) {
            return static_cast<int>(slot.entry - 1);
        }
    }
}

std::string CRezCatalog::ExtractEntry(std::string name, std::uint32_t position,
                                      std::uint32_t size) {
    RezFile archive;
    if (!archive.Open(m_strRezPath)) {
        Report("Error opening: " + m_strRezPath);
        return name;
    }
    const std::string fileName = FromFsPath(ToFsPath(m_strRezPath).filename());
    if (std::uint64_t{position} + size > archive.Size()) {
        ReportDamaged(fileName);
        return name;
    }
    std::string path;
    int fd = -1;
    if (PrivateTempFolder::IsPlainFileName(name) && !m_tempFolder.Ensure().empty()) {
        fd = m_tempFolder.CreateFile(name, path);
    }
    if (fd < 0) {
        Report("Error writing temp File");
        return name;
    }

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
            ReportDamaged(fileName);
        } else {
            Report("Error writing temp File");
        }
        return name;
    }
    m_aTempFiles.push_back(path);
    return path;
}

void CRezCatalog::DeleteTempFiles() {
    for (const std::string& path : m_aTempFiles) {
        std::error_code ec;
        fs::remove(ToFsPath(path), ec);  // already gone or in use: dropped all the same
    }
    m_aTempFiles.clear();
}

}  // namespace jibeloom
