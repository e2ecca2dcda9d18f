#include "pe/PeStringTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// With GCC and Clang on x86, packing also has a path for AVX2, taken where
// the processor has it.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define JIBELOOM_PE_AVX2 1
#include <immintrin.h>
#endif

// Where the system has them, files are read with positioned reads, one call
// each; elsewhere through a stream.
#if defined(__unix__) || defined(__APPLE__)
#define JIBELOOM_PE_POSITIONED_READS 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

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

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Where the module's bytes come from. View gives `count` bytes at `position`,
// or nothing when they do not all lie inside the module or cannot be read.
// What it gives stays valid until the next view. Views inside the window (all
// of a module in memory; of a file, the piece read last) cost a compare.
class Source {
public:
    explicit Source(std::uint64_t size) : m_nSize(size) {}
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint64_t Size() const { return m_nSize; }
    // Where reading ahead stops, unless a view itself reaches further: the
    // end of the bytes that will be wanted, once they are known.
    void LimitReadAhead(std::uint64_t end) { m_nAheadEnd = std::min(end, m_nSize); }
    std::uint64_t ReadAheadEnd() const { return m_nAheadEnd; }
    bool Contains(std::uint64_t position, std::uint64_t count) const {
        return position <= m_nSize && count <= m_nSize - position;
    }
    std::span<const unsigned char> View(std::uint64_t position, std::size_t count) {
        if (position >= m_nWindowPosition && position - m_nWindowPosition <= m_window.size() &&
            count <= m_window.size() - (position - m_nWindowPosition)) {
            return m_window.subspan(static_cast<std::size_t>(position - m_nWindowPosition), count);
        }
        if (!Contains(position, count)) {
            return {};
        }
        return Fetch(position, count);
    }

protected:
    // A view that lies inside the module but outside the window.
    virtual std::span<const unsigned char> Fetch(std::uint64_t position, std::size_t count) = 0;
    void SetWindow(std::uint64_t position, std::span<const unsigned char> bytes) {
        m_nWindowPosition = position;
        m_window = bytes;
    }

private:
    std::uint64_t m_nSize;
    std::uint64_t m_nAheadEnd = m_nSize;
    std::uint64_t m_nWindowPosition = 0;
    std::span<const unsigned char> m_window;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::span<const unsigned char> bytes) : Source(bytes.size()) {
        SetWindow(0, bytes);
    }

private:
    std::span<const unsigned char> Fetch(std::uint64_t, std::size_t) override {
        return {};  // every byte is in the window
    }
};

// An open regular file, read at any position. Size() is its size when
// IsOpen().
class File {
public:
    explicit File(const std::filesystem::path& path) {
#if defined(JIBELOOM_PE_POSITIONED_READS)
        // Opened without waiting, so that a pipe under the name cannot hold
        // the reader up; only regular files are read.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat info {};
        if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_nSize = m_fd >= 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
#else
        std::error_code ec;
        m_nSize = std::filesystem::file_size(path, ec);
        if (!ec) {
            // Unbuffered: every read is one of the reader's own, straight into its buffer.
            m_in.rdbuf()->pubsetbuf(nullptr, 0);
            m_in.open(path, std::ios::binary);
        }
        m_bOpen = !ec && m_in;
#endif
    }
    ~File() {
#if defined(JIBELOOM_PE_POSITIONED_READS)
        if (m_fd >= 0) {
            ::close(m_fd);
        }
#endif
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

#if defined(JIBELOOM_PE_POSITIONED_READS)
    bool IsOpen() const {
        return m_fd >= 0;
    }
#else
    bool IsOpen() const {
        return m_bOpen;
    }
#endif
    std::uint64_t Size() const {
        return m_nSize;
    }

    // Exactly `count` bytes at `position`, or false.
    bool ReadAt(std::uint64_t position, unsigned char* buffer, std::size_t count) {
#if defined(JIBELOOM_PE_POSITIONED_READS)
        while (count > 0) {
            if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
                return false;
            }
            const ssize_t got = ::pread(m_fd, buffer, count, static_cast<off_t>(position));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;  // an error, or the file is shorter than it was
            }
            const auto n = static_cast<std::size_t>(got);
            buffer += n;
            position += n;
            count -= n;
        }
        return true;
#else
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(position));
        m_in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
        return m_in && static_cast<std::size_t>(m_in.gcount()) == count;
#endif
    }

private:
    std::uint64_t m_nSize = 0;
#if defined(JIBELOOM_PE_POSITIONED_READS)
    int m_fd = -1;
#else
    std::ifstream m_in;
    bool m_bOpen = false;
#endif
};

// A range of a file, read a chunk at a time into one buffer. The reader
// moves mostly forward through a module (the headers, the resource
// directories, then the string blocks one after another), so a view outside
// the chunk read last is read with what follows it: the next views are then
// served from there, and the strings are converted while their bytes are
// still in the processor's cache.
class FileSource final : public Source {
public:
    FileSource(File& file, std::uint64_t offset, std::uint64_t size, std::uint64_t* budget)
        : Source(size), m_file(file), m_nOffset(offset), m_pBudget(budget) {}

private:
    // Module headers nearly always lie in the first page. A chunk holds the
    // string tables of a module of the game's size in one or two reads, and
    // reading ahead ends with the resources, so a chunk reads no bytes that
    // are not wanted.
    static constexpr std::size_t kHeadSize = 4096;
    static constexpr std::size_t kChunkSize = 256 * 1024;

    std::span<const unsigned char> Fetch(std::uint64_t position, std::size_t count) override {
        // Reading ahead stops once twice the module's size has been read, so
        // that a module whose views jump back and forth costs no more than that.
        std::uint64_t length = count;
        if (count < kChunkSize && m_nRead < 2 * Size()) {
            const std::uint64_t end = position < ReadAheadEnd() ? ReadAheadEnd() : Size();
            length = std::min<std::uint64_t>(m_nRead == 0 ? kHeadSize : kChunkSize, end - position);
            length = std::max<std::uint64_t>(length, count);
        }
        if (m_pBudget != nullptr) {
            // Reading ahead gives way to the budget; the view itself cannot.
            length = std::max<std::uint64_t>(std::min(length, *m_pBudget), count);
            if (length > *m_pBudget) {
                SetWindow(0, {});
                return {};
            }
        }
        if (length > m_nCapacity) {
            // No zero-filling: every byte is read over at once.
            m_nCapacity = static_cast<std::size_t>(
                std::max<std::uint64_t>(length, std::min<std::uint64_t>(kChunkSize, Size())));
            m_buffer.reset(new unsigned char[m_nCapacity]);
        }
        const auto n = static_cast<std::size_t>(length);
        SetWindow(0, {});
        if (m_pBudget != nullptr) {
            *m_pBudget -= n;  // a read that fails may have read as much
        }
        if (!m_file.ReadAt(m_nOffset + position, m_buffer.get(), n)) {
            return {};
        }
        m_nRead += n;
        SetWindow(position, {m_buffer.get(), n});
        return {m_buffer.get(), count};
    }

    File& m_file;
    std::uint64_t m_nOffset;
    std::uint64_t m_nRead = 0;
    std::uint64_t* m_pBudget;  // bytes that may still be read; null for no limit
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_nCapacity = 0;
};

// Room the conversion may write past the end of what it gives: whole groups
// of eight units are stored at once.
constexpr std::size_t kOutputSlack = 16;

// The ASCII units at the start of `count` units copied to `out` as bytes, in
// groups of eight; gives how many it copied. `readable` (at least `count`)
// units may be read: a last group shorter than eight is taken in one load
// when the eight units lie inside them.
std::size_t CopyAscii(const unsigned char* units, std::size_t count, std::size_t readable,
                      char* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(-128);  // 0xFF80: the bits that ASCII leaves clear
    const __m128i zero = _mm_setzero_si128();
    const auto load = [units](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * at));
    };
    // Bit k of the mask is set when byte k is free of the high bits.
    const auto asciiBytes = [&](__m128i v) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i a = load(i);
        const __m128i b = load(i + 8);
        if (asciiBytes(_mm_or_si128(a, b)) != 0xFFFF) {
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    for (; i < count && i + 8 <= readable; i += 8) {
        const __m128i a = load(i);
        const std::size_t take = std::min<std::size_t>(8, count - i);
        const unsigned wanted = (1u << (2 * take)) - 1;
        const unsigned ascii = asciiBytes(a) & wanted;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
        if (ascii != wanted) {
            // The leading ASCII units stay; bytes stored after them are overwritten later.
            return i + static_cast<std::size_t>(std::countr_one(ascii)) / 2;
        }
        if (take < 8) {
            return count;
        }
    }
#else
    (void)readable;
#endif
    // Four units in a 64-bit word: ASCII when the high bytes and the top bits
    // of the low bytes are all clear.
    for (; i + 4 <= count; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + 2 * i, sizeof word);
        if ((word & 0xFF80FF80FF80FF80ull) != 0) {
            break;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out[i + k] = static_cast<char>(units[2 * (i + k)]);
        }
    }
    return i;
}

// UTF-16LE to UTF-8, appended at `out`, which has room for 3 bytes per unit
// and kOutputSlack more; gives the end. `readable` as for CopyAscii. Pairs of
// surrogates join; a lone one becomes U+FFFD.
char* AppendUtf8(const unsigned char* units, std::size_t count, std::size_t readable, char* out) {
    std::size_t i = 0;
    while (i < count) {
        // ASCII, the common case in dialogue, many units at a time.
        const std::size_t ascii = CopyAscii(units + 2 * i, count - i, readable - i, out);
        i += ascii;
        out += ascii;
        if (i == count) {
            break;
        }
        std::uint32_t c = Le16(units + 2 * i);
        ++i;
        if (c >= 0xD800 && c <= 0xDFFF) {
            const std::uint32_t next = i < count ? Le16(units + 2 * i) : 0;
            if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// `count` units packed to a byte each at `out`: an ASCII unit as itself, any
// other as a byte with its top bit set, so that a string of ASCII alone lies
// there as it is and any other shows itself by that bit. Gives whether any
// unit is not ASCII.
//
// Saturating a unit to an unsigned byte keeps 0x00-0xFF and makes 0x100-0x7FFF
// 0xFF; saturating it to a signed byte makes 0x8000-0xFFFF 0x80 and keeps
// ASCII. Or'ed, ASCII stays and everything else has the top bit.
bool PackUnitsSse2(const unsigned char* units, std::size_t count, char* out) {
#if defined(__SSE2__)
    if (count >= 16) {
        __m128i seen = _mm_setzero_si128();
        const auto group = [&](std::size_t at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * at));
            const __m128i b =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * at + 16));
            const __m128i bytes = _mm_or_si128(_mm_packus_epi16(a, b), _mm_packs_epi16(a, b));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
            seen = _mm_or_si128(seen, bytes);
        };
        std::size_t i = 0;
        for (; i + 16 <= count; i += 16) {
            group(i);
        }
        // The last units in a group that ends with them, which packs some
        // of them again.
        if (i < count) {
            group(count - 16);
        }
        return _mm_movemask_epi8(seen) != 0;
    }
#endif
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = Le16(units + 2 * i);
        const bool ascii = unit < 0x80;
        out[i] = static_cast<char>(ascii ? unit : 0x80);
        any = any || !ascii;
    }
    return any;
}

#if defined(JIBELOOM_PE_AVX2)
// The same, 32 units at a time, for processors that have AVX2.
// Thirty-two units at `units` packed to `out`; gives the bytes.
__attribute__((target("avx2"))) inline __m256i PackGroupAvx2(const unsigned char* units,
                                                             char* out) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 32));
    const __m256i packed = _mm256_or_si256(_mm256_packus_epi16(a, b), _mm256_packs_epi16(a, b));
    // Packing works within each half; this puts the four quarters in order.
    const __m256i bytes = _mm256_permute4x64_epi64(packed, 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    return bytes;
}

__attribute__((target("avx2"))) bool PackUnitsAvx2(const unsigned char* units, std::size_t count,
                                                   char* out) {
    if (count < 32) {
        return PackUnitsSse2(units, count, out);
    }
    __m256i seen = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        seen = _mm256_or_si256(seen, PackGroupAvx2(units + 2 * i, out + i));
    }
    if (i < count) {
        seen = _mm256_or_si256(seen, PackGroupAvx2(units + 2 * (count - 32), out + count - 32));
    }
    const bool any = _mm256_movemask_epi8(seen) != 0;
    // Clear the upper halves before code without AVX runs again: left in use,
    // they slow every SSE instruction that follows on some processors.
    _mm256_zeroupper();
    return any;
}
#endif

using PackFunction = bool (*)(const unsigned char*, std::size_t, char*);

PackFunction ChoosePack() {
#if defined(JIBELOOM_PE_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        return PackUnitsAvx2;
    }
#endif
    return PackUnitsSse2;
}

// Whether any of the `count` bytes at `bytes` has its top bit set.
bool AnyTopBit(const char* bytes, std::size_t count) {
    constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
    if (count >= 8) {
        // Whole words, the last one ending at the end (it may overlap the one before).
        std::uint64_t seen;
        std::memcpy(&seen, bytes + count - 8, 8);
        for (std::size_t i = 0; i + 8 < count; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            seen |= word;
        }
        return (seen & kTopBits) != 0;
    }
    unsigned seen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seen |= static_cast<unsigned char>(bytes[i]);
    }
    return (seen & 0x80u) != 0;
}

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
        const std::uint64_t peOffset = Le32(dos.data() + kNewHeaderOffset);
        const auto file = m_source.View(peOffset, kFileHeaderSize);
        if (file.empty()) {
            return Damaged(table, "the module header lies outside the file");
        }
        if (std::memcmp(file.data(), "PE\0\0", 4) != 0) {
            return Fail(table, Status::NotModule, "no module signature");
        }
        const std::size_t sectionCount = Le16(file.data() + kSectionCountOffset);
        const std::size_t optionalSize = Le16(file.data() + kOptionalSizeOffset);
        const auto optional = m_source.View(peOffset + kFileHeaderSize, optionalSize);
        if (optional.size() < 2 && optionalSize >= 2) {
            return Damaged(table, "the optional header is cut short");
        }
        const std::uint16_t magic = optionalSize >= 2 ? Le16(optional.data()) : 0;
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
            Le32(optional.data() + countOffset) > kResourceDirectoryIndex &&
            optionalSize >= resourceEntry + 8) {
            m_nResourceRva = Le32(optional.data() + resourceEntry);
        }
        const auto sections = m_source.View(peOffset + kFileHeaderSize + optionalSize,
                                            sectionCount * kSectionHeaderSize);
        if (sections.empty() && sectionCount > 0) {
            return Damaged(table, "the section table lies outside the file");
        }
        m_aSections.reserve(sectionCount);
        for (std::size_t i = 0; i < sectionCount; ++i) {
            const unsigned char* s = sections.data() + i * kSectionHeaderSize;
            m_aSections.push_back({Le32(s + 12), Le32(s + 8), Le32(s + 16), Le32(s + 20)});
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
        m_source.LimitReadAhead(m_nResourceStart + m_nResourceSize);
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
        // Linkers lay directories out in the order they are entered, so an
        // offset past the last one is new. Out of order, one bit per byte of
        // the resources tells: cheaper than a set of offsets for the
        // thousands of directories of a large table.
        if (m_visited.empty() && !m_aEntered.empty() && offset <= m_aEntered.back()) {
            m_visited.resize(static_cast<std::size_t>(m_nResourceSize));
            for (const std::uint32_t entered : m_aEntered) {
                m_visited[entered] = true;
            }
        }
        if (m_visited.empty()) {
            m_aEntered.push_back(offset);
        } else if (m_visited[offset]) {
            return Damaged(table, "the resource directories loop");
        } else {
            m_visited[offset] = true;
        }
        const auto header = m_source.View(m_nResourceStart + offset, kDirectoryHeaderSize);
        if (header.empty()) {
            return CannotRead(table);
        }
        const std::size_t count = std::size_t{Le16(header.data() + 12)} + Le16(header.data() + 14);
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
            if (Le32(types.data() + i) == kResourceTypeString) {
                typeOffset = Le32(types.data() + i + 4);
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
        m_aEntered.reserve(2 + blocks.size() / kDirectoryEntrySize);
        std::uint64_t budget = m_source.Size();
        for (std::size_t i = 0; i < blocks.size(); i += kDirectoryEntrySize) {
            const std::uint32_t blockId = Le32(blocks.data() + i);
            const std::uint32_t languagesOffset = Le32(blocks.data() + i + 4);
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
            const unsigned char* chosen = nullptr;
            std::uint32_t chosenRank = 0;
            for (std::size_t j = 0; j < languages.size(); j += kDirectoryEntrySize) {
                const std::uint32_t language = Le32(languages.data() + j);
                if ((language & kHighBit) != 0 || language > 0xFFFF) {
                    continue;  // a named language is no language
                }
                const std::uint32_t rank = language == kLanguageUsEnglish ? 0
                                           : language == kLanguageNeutral ? 1
                                                                          : 2 + language;
                if (chosen == nullptr || rank < chosenRank) {
                    chosen = languages.data() + j;
                    chosenRank = rank;
                }
            }
            if (chosen == nullptr) {
                continue;
            }
            const std::uint32_t language = Le32(chosen);
            const std::uint32_t dataOffset = Le32(chosen + 4);
            if ((dataOffset & kHighBit) != 0 || dataOffset > m_nResourceSize ||
                m_nResourceSize - dataOffset < kDataEntrySize) {
                return Damaged(table, "a string block's data entry lies outside the resources");
            }
            const auto dataEntry = m_source.View(m_nResourceStart + dataOffset, kDataEntrySize);
            if (dataEntry.empty()) {
                return CannotRead(table);
            }
            const std::uint32_t dataRva = Le32(dataEntry.data());
            const std::uint32_t dataSize = Le32(dataEntry.data() + 4);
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
        // One packed byte per unit, then at most three UTF-8 bytes per unit
        // converted (a pair of units makes four), each part with its slack.
        if (4 * units + 2 * kOutputSlack > UINT32_MAX) {
            return Damaged(table, "the string table is too large");
        }
        // Each block's units are packed to bytes, one per unit, back to back in
        // the text store; a string of ASCII alone then lies there as it is, and
        // the bytes of the length before it are left between the texts. The
        // other strings are converted into the store after all the packed
        // bytes (whose number is known: one per unit), so nothing is copied
        // at the end. Room is reserved for as many converted bytes as there
        // are units; more moves the store once in a while.
        auto& texts = table.m_texts;
        const auto convertedStart = static_cast<std::size_t>(units) + kOutputSlack;
        texts.reserve(2 * convertedStart);
        texts.resize(convertedStart);
        std::size_t packed = 0;
        std::vector<Entry>& entries = table.m_aEntries;
        // A string takes two units at least (its length and one character),
        // so a module full of empty blocks reserves little.
        entries.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(m_aBlocks.size() * kStringsPerBlock, units / 2)));
        bool ordered = true;
        static const PackFunction pack = ChoosePack();
        for (const Block& b : m_aBlocks) {
            const auto bytes = m_source.View(b.position, b.size);
            if (bytes.size() != b.size) {
                return CannotRead(table);
            }
            const unsigned char* data = bytes.data();
            const std::size_t readable = bytes.size() / 2;
            // The whole block packed first, in one sweep over its bytes; then
            // its sixteen lengths, each followed by its string's units. A block
            // of ASCII alone, lengths included, needs no look at each string.
            const bool mixed = pack(data, readable, texts.data() + packed);
            const std::uint32_t firstId = (b.id - 1) * kStringsPerBlock;
            // IDs rise within a block; blocks normally follow in ID order.
            ordered = ordered && (entries.empty() || entries.back().id < firstId);
            const std::size_t first = entries.size();
            std::size_t at = 0;
            for (std::uint32_t index = 0; index < kStringsPerBlock; ++index) {
                if (at >= readable) {
                    return Damaged(table, "a string block is cut short");
                }
                const std::size_t length = Le16(data + 2 * at);
                const std::size_t start = at + 1;
                if (length > readable - start) {
                    return Damaged(table, "a string runs past its block");
                }
                at = start + length;
                if (length != 0) {
                    entries.push_back({firstId + index, b.language,
                                       static_cast<std::uint32_t>(packed + start),
                                       static_cast<std::uint32_t>(length)});
                }
            }
            for (std::size_t i = first; mixed && i < entries.size(); ++i) {
                Entry& e = entries[i];
                if (!AnyTopBit(texts.data() + e.offset, e.length)) {
                    continue;
                }
                const std::size_t offset = texts.size();
                const unsigned char* from = data + 2 * (e.offset - packed);
                const std::size_t after = readable - (e.offset - packed);
                texts.resize(offset + 3 * std::size_t{e.length} + kOutputSlack);
                const char* end = AppendUtf8(from, e.length, after, texts.data() + offset);
                const auto size = static_cast<std::size_t>(end - (texts.data() + offset));
                texts.resize(offset + size);
                e.offset = static_cast<std::uint32_t>(offset);
                e.length = static_cast<std::uint32_t>(size);
            }
            packed += readable;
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
    std::uint64_t m_nDirectoryBudget = 0;   // directory bytes not yet entered
    std::vector<std::uint32_t> m_aEntered;  // directories entered, while in order
    std::vector<bool> m_visited;            // directories entered, once out of order
    std::vector<Block> m_aBlocks;
};

PeStringTable PeStringTable::FromBytes(std::span<const unsigned char> module) {
    MemorySource source(module);
    return Reader(source).Read();
}

PeStringTable PeStringTable::FromFile(const std::filesystem::path& path, std::uint64_t offset,
                                      std::uint64_t size, std::uint64_t* readBudget) {
    File file(path);
    if (!file.IsOpen()) {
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
