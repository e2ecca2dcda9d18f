/*
 * Turns voice texts into one folded, lower-case string and finds in it the rows that hold the
 * words of a query. The index is built once from the list, and Find only reads it. A query goes
 * through the same folding as the texts, so accents, case and typographic quotes don't matter on
 * either side, and plain byte search is enough. A query of digits alone is matched against the
 * voice ids instead. Rows are positions in the list the index was built from, best match first.
 */
#include "voice/VoiceSearch.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "base/Utf8.h"

namespace jibeloom {

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F. '*' keeps the
// character (the multiplication and division signs); the other marks stand
// for two letters: '#' ae, '$' th, '%' ss, '?' ij, '!' oe.
constexpr std::string_view kLatin1 =
    "aaaaaa#ceeeeiiiidnooooo*ouuuuy$%"
    "aaaaaa#ceeeeiiiidnooooo*ouuuuy$y";
constexpr std::string_view kLatinExtA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii??jjkkkllllllllll"
    "nnnnnnnnnoooooo!!rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// The tables are indexed by code point minus the block's start, so one letter too few or too many
// would shift the rest and let an index run past the end.
static_assert(kLatin1.size() == 64);
static_assert(kLatinExtA.size() == 128);

void AppendBase(std::string& out, char base) {
    switch (base) {
        case '#': out += "ae"; break;
        case '$': out += "th"; break;
        case '%': out += "ss"; break;
        case '?': out += "ij"; break;
        case '!': out += "oe"; break;
        default: out += base; break;
    }
}

// Decodes one UTF-8 sequence at `pos`; false (and `length` 1) when the bytes
// there are no valid sequence.
bool DecodeUtf8(std::string_view text, std::size_t pos, char32_t& c, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    length = 1;
    std::size_t need = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        c = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        c = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        c = lead & 0x07u;
        min = 0x10000;
    } else {
        return false;
    }
    // The last continuation byte sits at pos + need, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (pos + need >= text.size()) {
        return false;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (byte(i) & 0x3Fu);
    }
    // `min` refuses overlong forms: E0 80 80 would decode to 0, below 0x800. Surrogates and values
    // past U+10FFFF are no characters either.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    length = need + 1;
    return true;
}

void AppendFolded(std::string& out, char32_t c) {
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        // Line breaks become blanks because the index ends each row with '\n'; one left inside a
        // text would look like a row's end.
        out += (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a')
               : (a == '\n' || a == '\r' || a == '\t') ? ' '
                                                       : a;
    } else if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0] != '*') {
        AppendBase(out, kLatin1[c - 0xC0]);
    } else if (c >= 0x100 && c <= 0x17F) {
        AppendBase(out, kLatinExtA[c - 0x100]);
    } else if (c >= 0x300 && c <= 0x36F) {
        // Combining accents of decomposed text go, as the precomposed ones do.
    } else if (c == 0x1E9E) {
        out += "ss";
    } else if (c == 0x2018 || c == 0x2019 || c == 0x201B || c == 0x2032) {
        out += '\'';
    } else if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2033) {
        out += '"';
    } else if (c == 0x2010 || c == 0x2011 || c == 0x2013 || c == 0x2014) {
        out += '-';
    } else if (c == 0x00A0) {
        out += ' ';
    } else if (c == 0x2026) {
        // Bytes from 0x80 up count as word bytes, so an ellipsis left as it is would glue its
        // neighbours into one word. The same goes for the quotes, dashes and no-break space above.
        out += "...";
    } else if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        AppendUtf8(out, c + 0x20);  // Greek and Cyrillic capitals
    } else if (c >= 0x400 && c <= 0x40F) {
        // U+0400 to U+040F have their small letters 0x50 further on, not 0x20: U+0401 becomes
        // U+0451.
        AppendUtf8(out, c + 0x50);
    } else {
        AppendUtf8(out, c);
    }
}

// Works on single bytes: any byte of a multi-byte character counts, so letters outside ASCII never
// split a word. The apostrophe counts too, which keeps "don't" whole.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u >= 0x80 || c == '\'';
}

// False for empty text, so a blank query is not taken for an id.
bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        std::size_t length = 1;
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            AppendFolded(out, static_cast<unsigned char>(utf8[pos]));
        } else if (DecodeUtf8(utf8, pos, c, length)) {
            AppendFolded(out, c);
        } else {
            // A byte that decodes to nothing is kept as it is, and `length` is still 1, so the
            // loop moves on by one byte and picks up at the next.
            out += utf8[pos];
        }
        pos += length;
    }
    return out;
}

std::vector<std::string> SearchWords(std::string_view utf8) {
    const std::string folded = FoldForSearch(utf8);
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        // An apostrophe only joins letters; one at either end is punctuation.
        while (!word.empty() && word.back() == '\'') {
            word.pop_back();
        }
        std::size_t lead = 0;
        while (lead < word.size() && word[lead] == '\'') {
            ++lead;
        }
        if (lead < word.size()) {
            words.push_back(word.substr(lead));
        }
        word.clear();
    };
    for (const char c : folded) {
        if (IsWordByte(c)) {
            word += c;
        } else {
            flush();
        }
    }
    // The last word has no separator after it to flush it.
    flush();
    // A word typed twice asks for nothing more than once.
    std::vector<std::string> unique;
    // Keeps the order of first appearance. A repeated word would otherwise count twice in the
    // ranking that Find does.
    for (std::string& w : words) {
        if (std::find(unique.begin(), unique.end(), w) == unique.end()) {
            unique.push_back(std::move(w));
        }
    }
    return unique;
}

// Rows "Hi" and "Yes" give the text "hi\nyes\n" and the starts 0, 3, 7. The extra last start is
// the end of the text, so each row's end can be read from the start after it, and an empty text
// still takes one byte.
CVoiceSearchIndex::CVoiceSearchIndex(const std::vector<CVoiceListEntry>& entries) {
    m_ids.reserve(entries.size());
    m_starts.reserve(entries.size() + 1);
    std::size_t total = 0;
    for (const CVoiceListEntry& entry : entries) {
        total += entry.m_strText.size() + 1;
    }
    m_folded.reserve(total + total / 16);
    for (const CVoiceListEntry& entry : entries) {
        m_starts.push_back(static_cast<std::uint32_t>(m_folded.size()));
        m_folded += FoldForSearch(entry.m_strText);
        m_folded += '\n';
        m_ids.push_back(entry.m_nVoiceId);
        // Offsets are 32-bit: a list beyond 4 GiB of text is not indexed further.
        if (m_folded.size() > std::numeric_limits<std::uint32_t>::max()) {
            // Takes back the row that went over the limit, so text, starts and ids agree again and
            // the closing start below still fits 32 bits.
            m_folded.resize(m_starts.back());
            m_starts.pop_back();
            m_ids.pop_back();
            break;
        }
    }
    m_starts.push_back(static_cast<std::uint32_t>(m_folded.size()));
}

std::string_view CVoiceSearchIndex::Text(std::size_t row) const {
    // Without the '\n' that ends it.
    return std::string_view(m_folded).substr(m_starts[row], m_starts[row + 1] - m_starts[row] - 1);
}

// Rates the best occurrence of `word` in the row: 2 as a whole word, 1 at the start of a word, 0
// inside or at the end of one, -1 when absent. For "cat", "cat" rates 2, "cats" 1 and "concat" 0.
// Both `text` and `word` must be folded already.
int CVoiceSearchIndex::WordQuality(std::size_t row, std::string_view word) const {
    const std::string_view text = Text(row);
    int best = -1;
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !IsWordByte(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool ends = end == text.size() || !IsWordByte(text[end]);
        best = std::max(best, starts ? (ends ? 2 : 1) : 0);
        if (best == 2) {
            break;
        }
    }
    return best;
}

CVoiceSearchResult CVoiceSearchIndex::Find(std::string_view query) const {
    CVoiceSearchResult result;
    const std::string_view trimmed = Trimmed(query);
    if (IsDigits(trimmed)) {
        result.kind = CVoiceSearchResult::Kind::Digits;
        for (std::size_t row = 0; row < m_ids.size(); ++row) {
            // Gives one row at most, the first in list order whose id begins with the digits: with
            // ids 7, 120 and 125, "12" finds 120. Leading zeros count, so "07" does not find 7.
            if (std::to_string(m_ids[row]).starts_with(trimmed)) {
                result.rows.push_back(row);
                break;
            }
        }
        return result;
    }
    std::vector<std::string> words = SearchWords(trimmed);
    if (words.empty()) {
        // Only blanks, or only punctuation: nothing to look for.
        result.kind = trimmed.empty() ? CVoiceSearchResult::Kind::Empty
                                      : CVoiceSearchResult::Kind::Words;
        return result;
    }
    result.kind = CVoiceSearchResult::Kind::Words;
    // The longest word is likely the rarest: one pass over all the text for
    // it gives the candidates, which are then tested for the others.
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string_view all(m_folded);
    struct Hit {
        int whole;
        int starts;
        int id;
        std::size_t row;
    };
    std::vector<Hit> hits;
    std::size_t at = all.find(words[0]);
    while (at != std::string_view::npos) {
        // The first start beyond `at` belongs to the following row, so the hit's row is the one
        // before it. With starts 0, 3, 7 and a hit at 4, `next` points to 7 and the row is 1. The
        // closing start lies past any hit, so `next` can always be read.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(),
                                           static_cast<std::uint32_t>(at));
        const auto row = static_cast<std::size_t>(next - m_starts.begin()) - 1;
        Hit hit{0, 0, m_ids[row], row};
        bool all_found = true;
        for (const std::string& word : words) {
            const int quality = WordQuality(row, word);
            if (quality < 0) {
                all_found = false;
                break;
            }
            hit.whole += quality == 2;
            hit.starts += quality == 1;
        }
        if (all_found) {
            hits.push_back(hit);
        }
        // Goes on from the following row's start, so a row with several occurrences is listed
        // once. A word holds no '\n', so no hit spans two rows.
        at = all.find(words[0], *next);
    }
    // Whole words first, then word starts, both descending because a and b are swapped there; then
    // the lower id. For two words, two whole matches go before one whole and one start. The row
    // settles equal ids, as std::sort does not keep their order.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(b.whole, b.starts, a.id, a.row) < std::tie(a.whole, a.starts, b.id, b.row);
    });
    result.rows.reserve(hits.size());
    for (const Hit& hit : hits) {
        result.rows.push_back(hit.row);
    }
    return result;
}

}  // namespace jibeloom
