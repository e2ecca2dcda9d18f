#include "pe/PeStringTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "base/ByteOrder.h"
#include "base/FileIo.h"
#include "base/Utf8.h"

namespace jibeloom {

namespace {

// Header layout, offsets in bytes.
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kNewHeaderOffset = 0x3C;  // e_lfanew
constexpr std::size_t kFileHeaderSize = 24;     // "PE\0\0" and the COFF header
constexpr std::size_t kSectionCountOffset = 6;
constexpr std::size_t kOptionalSizeOffset = 20;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kResourceDirectoryIndex = 2;
constexpr std::size_t kSectionHeaderSize = 40;

// Resource directories: a 16-byte header whose last two 16-bit values count
// the named and the numbered entries, then 8 bytes per entry.
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

// String IDs are 16-bit, so blocks beyond this are out of every program's reach.
constexpr std::uint32_t kMaxBlockId = 4096;
constexpr std::uint32_t kStringsPerBlock = 16;

// Where the module's bytes come from. View gives `count` bytes at `position`,
// or nothing when they do not all lie inside the module or cannot be read.
// What it gives stays valid until the next view, and views inside what Hold
// kept stay valid as long as the source.
class Source {
public:
    explicit Source(std::uint64_t size) : m_nSize(size) {}
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint64_t Size() const { return m_nSize; }
    bool Contains(std::uint64_t position, std::uint64_t count) const {
        return position <= m_nSize && count <= m_nSize - position;
    }
    std::span<const unsigned char> View(std::uint64_t position, std::size_t count) {
        if (!Contains(position, count)) {
            return {};
        }
        if (position >= m_nHeldPosition && count <= m_held.size() &&
            position - m_nHeldPosition <= m_held.size() - count) {
            return m_held.subspan(static_cast<std::size_t>(position - m_nHeldPosition), count);
        }
        return Fetch(position, count, false);
    }
    // Keeps the `count` bytes at `position` (inside the module) at hand for
    // the views that follow; false when they cannot be read.
    bool Hold(std::uint64_t position, std::size_t count) {
        m_held = Fetch(position, count, true);
        m_nHeldPosition = position;
        return m_held.size() == count;
    }

protected:
    // Bytes that lie inside the module; `hold` for the bytes Hold keeps.
    virtual std::span<const unsigned char> Fetch(std::uint64_t position, std::size_t count,
                                                 bool hold) = 0;

private:
    std::uint64_t m_nSize;
    std::uint64_t m_nHeldPosition = 0;
    std::span<const unsigned char> m_held;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::span<const unsigned char> bytes)
        : Source(bytes.size()), m_bytes(bytes) {}

private:
    std::span<const unsigned char> Fetch(std::uint64_t position, std::size_t count, bool) override {
        return m_bytes.subspan(static_cast<std::size_t>(position), count);
    }

    std::span<const unsigned char> m_bytes;
};

// A range of a file, read as it is viewed: the held bytes into a buffer of
// their own, any other view into a second one.
class FileSource final : public Source {
public:
    FileSource(const InputFile& file, std::uint64_t offset, std::uint64_t size,
               std::uint64_t* budget)
        : Source(size), m_file(file), m_nOffset(offset), m_pBudget(budget) {}

private:
    std::span<const unsigned char> Fetch(std::uint64_t position, std::size_t count,
                                         bool hold) override {
        std::vector<unsigned char>& buffer = hold ? m_held : m_view;
        if (m_pBudget != nullptr) {
            if (count > *m_pBudget) {
                *m_pBudget = 0;  // the limit is reached: nothing after this is read
                return {};
            }
            *m_pBudget -= count;  // a read that fails may have read as much
        }
        buffer.resize(count);
        if (m_file.ReadAt(m_nOffset + position, buffer.data(), count) != count) {
            return {};  // an error, or the file is shorter than it was
        }
        return buffer;
    }

    const InputFile& m_file;
    std::uint64_t m_nOffset;
    std::uint64_t* m_pBudget;  // bytes that may still be read; null for no limit
    std::vector<unsigned char> m_held;
    std::vector<unsigned char> m_view;
};

}  // namespace

class PeStringTable::Reader {
public:
    explicit Reader(Source& source) : m_source(source) {}

    PeStringTable Read() {
        PeStringTable table;
        if (!ReadHeaders(table) || !FindResources(table) || !WalkStrings(table) || !Decode(table)) {
            table.m_aEntries.clear();
            table.m_texts.clear();
        }
        return table;
    }

private:
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t virtualSize;
        std::uint32_t rawSize;
        std::uint32_t rawPointer;
    };
    struct Block {
        std::uint32_t id;
        std::uint16_t language;
        std::uint32_t size;
        std::uint64_t position;  // of its bytes in the module
    };

    bool Fail(PeStringTable& table, Status status, const char* reason) {
        table.m_status = status;
        table.m_strReason = reason;
        return false;
    }
    bool Damaged(PeStringTable& table, const char* reason) {
        return Fail(table, Status::Damaged, reason);
    }
    // Bytes that lie inside the module but could not be read: the file
    // failed, or became shorter while it was read.
    bool CannotRead(PeStringTable& table) {
        return Fail(table, Status::CannotOpen, "cannot read the file");
    }

    bool ReadHeaders(PeStringTable& table) {
        const auto dos = m_source.View(0, kDosHeaderSize);
        if (dos.empty() || dos[0] != 'M' || dos[1] != 'Z') {
            return Fail(table, Status::NotModule, "no module header");
        }
        const std::uint64_t peOffset = ReadLE32(dos, kNewHeaderOffset);
        const auto file = m_source.View(peOffset, kFileHeaderSize);
        if (file.empty()) {
            return Damaged(table, "the module header lies outside the file");
        }
        if (std::memcmp(file.data(), "PE\0\0", 4) != 0) {
            return Fail(table, Status::NotModule, "no module signature");
        }
        const std::size_t sectionCount = ReadLE16(file, kSectionCountOffset);
        const std::size_t optionalSize = ReadLE16(file, kOptionalSizeOffset);
        const auto optional = m_source.View(peOffset + kFileHeaderSize, optionalSize);
        if (optional.size() < 2 && optionalSize >= 2) {
            return Damaged(table, "the optional header is cut short");
        }
        const std::uint16_t magic = optionalSize >= 2 ? ReadLE16(optional) : 0;
        std::size_t countOffset = 0;
        if (magic == kMagicPe32) {
            countOffset = 92;
        } else if (magic == kMagicPe32Plus) {
            countOffset = 108;
        } else {
            return Damaged(table, "the optional header is of no known kind");
        }
        const std::size_t directories = countOffset + 4;
        const std::size_t resourceEntry = directories + 8 * kResourceDirectoryIndex;
        if (optionalSize >= countOffset + 4 &&
            ReadLE32(optional, countOffset) > kResourceDirectoryIndex &&
            optionalSize >= resourceEntry + 8) {
            m_nResourceRva = ReadLE32(optional, resourceEntry);
        }
        const auto sections = m_source.View(peOffset + kFileHeaderSize + optionalSize,
                                            sectionCount * kSectionHeaderSize);
        if (sections.empty() && sectionCount > 0) {
            return Damaged(table, "the section table lies outside the file");
        }
        m_aSections.reserve(sectionCount);
        for (std::size_t i = 0; i < sectionCount; ++i) {
            const auto s = sections.subspan(i * kSectionHeaderSize, kSectionHeaderSize);
            m_aSections.push_back(
                {ReadLE32(s, 12), ReadLE32(s, 8), ReadLE32(s, 16), ReadLE32(s, 20)});
        }
        return true;
    }

    // Where the `count` bytes at `rva` lie in the module: in the file bytes
    // of the section that holds `rva`. False when they do not all lie there.
    bool FilePosition(std::uint32_t rva, std::uint64_t count, std::uint64_t& position) const {
        for (const Section& s : m_aSections) {
            const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
            if (rva < s.virtualAddress || rva - s.virtualAddress >= extent) {
                continue;
            }
            const std::uint64_t inSection = rva - s.virtualAddress;
            if (inSection > s.rawSize || count > s.rawSize - inSection) {
                return false;  // beyond the section's bytes in the file
            }
            if (!m_source.Contains(s.rawPointer, s.rawSize)) {
                return false;
            }
            position = s.rawPointer + inSection;
            return true;
        }
        return false;
    }

    bool FindResources(PeStringTable& table) {
        if (m_nResourceRva == 0) {
            return true;  // a module without resources
        }
        // The whole rest of the section: the directories come first, the data
        // usually follows them there.
        for (const Section& s : m_aSections) {
            const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
            if (m_nResourceRva >= s.virtualAddress && m_nResourceRva - s.virtualAddress < extent) {
                const std::uint64_t inSection = m_nResourceRva - s.virtualAddress;
                if (inSection < s.rawSize &&
                    FilePosition(m_nResourceRva, s.rawSize - inSection, m_nResourceStart)) {
                    m_nResourceSize = s.rawSize - inSection;
                }
                break;
            }
        }
        if (m_nResourceSize == 0) {
            return Damaged(table, "the resources lie outside the file");
        }
        // The directories and, as a rule, the strings: read at once.
        if (!m_source.Hold(m_nResourceStart, static_cast<std::size_t>(m_nResourceSize))) {
            return CannotRead(table);
        }
        return true;
    }

    // The entries of the directory at `offset`; false for damage. Every
    // directory is entered once: a second visit is a loop. Directories of a
    // well-formed module do not share their bytes, so together they fit in
    // the resources; more than that is the same bytes read again and again.
    bool Directory(PeStringTable& table, std::uint32_t offset,
                   std::span<const unsigned char>& entries) {
        if (offset > m_nResourceSize || m_nResourceSize - offset < kDirectoryHeaderSize) {
            return Damaged(table, "a resource directory lies outside the resources");
        }
        if (!m_entered.insert(offset).second) {
            return Damaged(table, "the resource directories loop");
        }
        const auto header = m_source.View(m_nResourceStart + offset, kDirectoryHeaderSize);
        if (header.empty()) {
            return CannotRead(table);
        }
        const std::size_t count = std::size_t{ReadLE16(header, 12)} + ReadLE16(header, 14);
        const std::uint64_t first = std::uint64_t{offset} + kDirectoryHeaderSize;
        if (count > (m_nResourceSize - first) / kDirectoryEntrySize) {
            return Damaged(table, "a resource directory has more entries than fit");
        }
        const std::uint64_t bytes = kDirectoryHeaderSize + count * kDirectoryEntrySize;
        if (bytes > m_nDirectoryBudget) {
            return Damaged(table, "the resource directories overlap");
        }
        m_nDirectoryBudget -= bytes;
        entries = m_source.View(m_nResourceStart + first, count * kDirectoryEntrySize);
        if (entries.empty() && count > 0) {
            return CannotRead(table);
        }
        return true;
    }

    bool WalkStrings(PeStringTable& table) {
        if (m_nResourceSize == 0) {
            return true;
        }
        m_nDirectoryBudget = m_nResourceSize;
        std::span<const unsigned char> types;
        if (!Directory(table, 0, types)) {
            return false;
        }
        std::uint32_t typeOffset = 0;
        bool found = false;
        for (std::size_t i = 0; i < types.size() && !found; i += kDirectoryEntrySize) {
            if (ReadLE32(types, i) == kResourceTypeString) {
                typeOffset = ReadLE32(types, i + 4);
                found = true;
            }
        }
        if (!found) {
            return true;  // resources, but no string table
        }
        if ((typeOffset & kHighBit) == 0) {
            return Damaged(table, "the string table is no directory");
        }
        std::span<const unsigned char> list;
        if (!Directory(table, typeOffset & ~kHighBit, list)) {
            return false;
        }
        // Kept: the views that follow replace it.
        const std::vector<unsigned char> blocks(list.begin(), list.end());
        m_aBlocks.reserve(blocks.size() / kDirectoryEntrySize);
        std::uint64_t budget = m_source.Size();
        for (std::size_t i = 0; i < blocks.size(); i += kDirectoryEntrySize) {
            const std::uint32_t blockId = ReadLE32(blocks, i);
            const std::uint32_t languagesOffset = ReadLE32(blocks, i + 4);
            // Named blocks and blocks out of reach of any string ID carry nothing we use.
            if (blockId == 0 || blockId > kMaxBlockId) {
                continue;
            }
            if ((languagesOffset & kHighBit) == 0) {
                return Damaged(table, "a string block is no directory");
            }
            std::span<const unsigned char> languages;
            if (!Directory(table, languagesOffset & ~kHighBit, languages)) {
                return false;
            }
            // US English, else neutral, else the lowest language ID.
            std::span<const unsigned char> chosen;
            std::uint32_t chosenRank = 0;
            for (std::size_t j = 0; j < languages.size(); j += kDirectoryEntrySize) {
                const std::uint32_t language = ReadLE32(languages, j);
                if ((language & kHighBit) != 0 || language > 0xFFFF) {
                    continue;  // a named language is no language
                }
                const std::uint32_t rank = language == kLanguageUsEnglish ? 0
                                           : language == kLanguageNeutral ? 1
                                                                          : 2 + language;
                if (chosen.empty() || rank < chosenRank) {
                    chosen = languages.subspan(j, kDirectoryEntrySize);
                    chosenRank = rank;
                }
            }
            if (chosen.empty()) {
                continue;
            }
            const std::uint32_t language = ReadLE32(chosen);
            const std::uint32_t dataOffset = ReadLE32(chosen, 4);
            if ((dataOffset & kHighBit) != 0 || dataOffset > m_nResourceSize ||
                m_nResourceSize - dataOffset < kDataEntrySize) {
                return Damaged(table, "a string block's data entry lies outside the resources");
            }
            const auto dataEntry = m_source.View(m_nResourceStart + dataOffset, kDataEntrySize);
            if (dataEntry.empty()) {
                return CannotRead(table);
            }
            const std::uint32_t dataRva = ReadLE32(dataEntry);
            const std::uint32_t dataSize = ReadLE32(dataEntry, 4);
            // Blocks of a well-formed module do not share their bytes, so together
            // they fit in it; more than that is the same bytes read again and again.
            if (dataSize > budget) {
                return Damaged(table, "the string blocks overlap");
            }
            budget -= dataSize;
            // Its bytes are only located here; they are read as the block is converted.
            std::uint64_t position = 0;
            if (dataRva >= m_nResourceRva && dataRva - m_nResourceRva <= m_nResourceSize &&
                dataSize <= m_nResourceSize - (dataRva - m_nResourceRva)) {
                position = m_nResourceStart + (dataRva - m_nResourceRva);
            } else if (!FilePosition(dataRva, dataSize, position) && dataSize > 0) {
                return Damaged(table, "a string block lies outside the file");
            }
            m_aBlocks.push_back(
                {blockId, static_cast<std::uint16_t>(language), dataSize, position});
        }
        return true;
    }

    bool Decode(PeStringTable& table) {
        std::uint64_t units = 0;
        for (const Block& b : m_aBlocks) {
            units += b.size / 2;
        }
        // Texts are found by 32-bit offsets; a unit gives at most three bytes.
        if (3 * units > UINT32_MAX) {
            return Damaged(table, "the string table is too large");
        }
        std::string& texts = table.m_texts;
        std::vector<Entry>& entries = table.m_aEntries;
        bool ordered = true;
        for (const Block& b : m_aBlocks) {
            const auto bytes = m_source.View(b.position, b.size);
            if (bytes.size() != b.size) {
                return CannotRead(table);
            }
            // Sixteen strings, each a length and that many units.
            const std::size_t blockUnits = bytes.size() / 2;
            const std::uint32_t firstId = (b.id - 1) * kStringsPerBlock;
            // IDs rise within a block; blocks normally follow in ID order.
            ordered = ordered && (entries.empty() || entries.back().id < firstId);
            std::size_t at = 0;
            for (std::uint32_t index = 0; index < kStringsPerBlock; ++index) {
                if (at >= blockUnits) {
                    return Damaged(table, "a string block is cut short");
                }
                const std::size_t length = ReadLE16(bytes, 2 * at);
                const std::size_t start = at + 1;
                if (length > blockUnits - start) {
                    return Damaged(table, "a string runs past its block");
                }
                at = start + length;
                if (length != 0) {
                    const std::size_t offset = texts.size();
                    AppendUtf16LeAsUtf8(texts, bytes.subspan(2 * start, 2 * length));
                    entries.push_back({firstId + index, b.language,
                                       static_cast<std::uint32_t>(offset),
                                       static_cast<std::uint32_t>(texts.size() - offset)});
                }
            }
        }
        // Blocks normally come in ID order; of two under one ID the first stays.
        if (!ordered) {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; });
            entries.erase(std::unique(entries.begin(), entries.end(),
                                      [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                          entries.end());
        }
        return true;
    }

    Source& m_source;
    std::vector<Section> m_aSections;
    std::uint32_t m_nResourceRva = 0;
    // The resources, from the resource directory to its section's end.
    std::uint64_t m_nResourceStart = 0;
    std::uint64_t m_nResourceSize = 0;
    std::uint64_t m_nDirectoryBudget = 0;         // directory bytes not yet entered
    std::unordered_set<std::uint32_t> m_entered;  // offsets of the directories entered
    std::vector<Block> m_aBlocks;
};

PeStringTable PeStringTable::FromBytes(std::span<const unsigned char> module) {
    MemorySource source(module);
    return Reader(source).Read();
}

PeStringTable PeStringTable::FromFile(const std::filesystem::path& path, std::uint64_t offset,
                                      std::uint64_t size, std::uint64_t* readBudget) {
    InputFile file;
    if (!file.Open(path)) {
        PeStringTable table;
        table.m_status = Status::CannotOpen;
        table.m_strReason = "cannot open the file";
        return table;
    }
    const std::uint64_t start = std::min(offset, file.Size());
    FileSource source(file, start, std::min(size, file.Size() - start), readBudget);
    return Reader(source).Read();
}

std::string_view PeStringTable::Find(std::uint32_t id) const {
    const auto it = std::lower_bound(m_aEntries.begin(), m_aEntries.end(), id,
                                     [](const Entry& e, std::uint32_t v) { return e.id < v; });
    return it != m_aEntries.end() && it->id == id ? Text(*it) : std::string_view();
}

}  // namespace jibeloom
