#pragma once
// The string tables of a Windows module (a DLL or EXE file, 32- or 64-bit):
// the RT_STRING resources, blocks of sixteen length-prefixed UTF-16LE strings
// under block IDs, string ID = (block ID - 1) * 16 + index. Texts come out as
// UTF-8; a surrogate without its partner becomes U+FFFD.
//
// Every read is bounded by the module's real size. A damaged or hostile module
// gives no strings and a reason; work and memory stay linear in its size.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jibeloom {

class PeStringTable {
public:
    enum class Status {
        Ok,          // read whole; a module without string tables has no strings
        CannotOpen,  // the file could not be opened or read
        NotModule,   // no Windows module signature
        Damaged,     // a module whose headers or resources do not hold together
    };

    // Languages of a block, in the order of preference.
    static constexpr std::uint16_t kLanguageUsEnglish = 0x409;
    static constexpr std::uint16_t kLanguageNeutral = 0;
    static constexpr std::uint32_t kResourceTypeString = 6;

    struct Entry {
        std::uint32_t id;        // string ID
        std::uint16_t language;  // language of the block it was taken from
        std::uint32_t offset;    // of its UTF-8 text in the table's text store
        std::uint32_t length;
    };

    // The module in memory.
    static PeStringTable FromBytes(std::span<const unsigned char> module);
    // The module in a file, or in `size` bytes at `offset` of a file (a module
    // packed in an archive); a range running past the file's end is cut there.
    // With `readBudget`, every byte read from the file is taken from it; a
    // read that needs more than is left fails as a read error would, and
    // spends what is left.
    static PeStringTable FromFile(const std::filesystem::path& path, std::uint64_t offset = 0,
                                  std::uint64_t size = UINT64_MAX,
                                  std::uint64_t* readBudget = nullptr);

    Status GetStatus() const { return m_status; }
    // Why the module gave no strings; empty when it was read whole.
    const std::string& Reason() const { return m_strReason; }

    // The non-empty strings, ascending by ID. Where a block exists in several
    // languages, it is taken in US English, else the neutral language, else
    // the lowest language ID.
    const std::vector<Entry>& Entries() const { return m_aEntries; }
    std::string_view Text(const Entry& entry) const {
        return std::string_view(m_texts).substr(entry.offset, entry.length);
    }
    // The text under `id`; empty when there is none.
    std::string_view Find(std::uint32_t id) const;

private:
    class Reader;

    Status m_status = Status::Ok;
    std::string m_strReason;
    std::vector<Entry> m_aEntries;
    std::string m_texts;  // every text, back to back
};

}  // namespace jibeloom
