#pragma once
// Finds entries of the voice list by what the user types into the list's
// field: digits find a voice by the start of its ID, words find the lines
// that contain all of them, whatever their letter case and accents.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "voice/VoiceLineTable.h"

namespace jibeloom {

// Text as the search compares it: lower case, accents dropped, ß as "ss",
// typographic quotes and dashes as their ASCII forms. Input is UTF-8; bytes
// that are not valid UTF-8 stay as they are.
std::string FoldForSearch(std::string_view utf8);

// The words of a typed query, folded: runs of letters and digits, an
// apostrophe inside a word kept ("don't" is one word).
std::vector<std::string> SearchWords(std::string_view utf8);

struct CVoiceSearchResult {
    enum class Kind {
        Empty,   // nothing typed but blanks
        Digits,  // only digits: the first entry whose voice ID begins with them
        Words,   // anything else: the entries holding every word, best first
    };
    Kind kind = Kind::Empty;
    // Rows of the entries found, in the order to offer them. Digits gives at
    // most one row.
    std::vector<std::size_t> rows;
};

class CVoiceSearchIndex {
public:
    CVoiceSearchIndex() = default;
    // Rows are the entries' positions in `entries`.
    explicit CVoiceSearchIndex(const std::vector<CVoiceListEntry>& entries);

    // Words rank entries by how many words they hold as whole words, then by
    // how many they hold at the start of a word, then by voice ID.
    CVoiceSearchResult Find(std::string_view query) const;

private:
    // Match quality of one word within one entry: 2 whole word, 1 start of a
    // word, 0 inside a word, -1 absent.
    int WordQuality(std::size_t row, std::string_view word) const;
    std::string_view Text(std::size_t row) const;

    std::string m_folded;                 // every entry's folded text, each ended by '\n'
    std::vector<std::uint32_t> m_starts;  // offset of each entry's text, and the end
    std::vector<int> m_ids;
};

}  // namespace jibeloom
