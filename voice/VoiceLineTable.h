#pragma once
// The subtitle text of every voice line, keyed by voice ID, and the entries
// of the voice list built from it. A voice line without a subtitle has an
// empty text, which each view shows in its own words.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jibeloom {

// The first and the last ID of the game's voice lines.
inline constexpr int kFirstVoiceId = 10000;
inline constexpr int kLastVoiceId = 13757;

// One entry of the voice list: "%i - %s" with the ID and the whole text; the ID
// is the entry's item data.
struct CVoiceListEntry {
    std::string m_strText;
    int m_nVoiceId;

    // What follows "%i - ": the voice line's text, empty when it has no subtitle.
    std::string_view VoiceLine() const;
};

class CVoiceLineTable {
public:
    CVoiceLineTable() = default;

    // The table compiled into the program (res/voice_lines.tsv); built on first use.
    static const CVoiceLineTable& BuiltIn();

    // Reads "ID<TAB>text" lines (UTF-8, LF or CRLF, an optional BOM); an empty text is
    // a voice line without a subtitle. Lines that are not of that form (no tab, an ID
    // that is not a decimal number in int range) are skipped; when an ID appears twice
    // the later line wins.
    static CVoiceLineTable FromText(std::string_view utf8);

    // The whole text under the ID, empty for a voice line without a subtitle;
    // nothing when the table has no such ID. The text lives in the table, so a
    // temporary table gives none.
    std::optional<std::string_view> Lookup(int voiceId) const&;
    std::optional<std::string_view> Lookup(int voiceId) const&& = delete;

    // True when `text` is one of the table's IDs in decimal, as the taunt lines
    // and --show write them ("10042": no sign, blank or leading zero). The one
    // rule for what counts as a voice ID, in the window and on the command line.
    bool IsVoiceLineId(std::string_view text) const;

    // A copy in which each ID from `first` to `last` takes the text that
    // `replacement` gives for it, where that is not empty; it is asked for the
    // IDs in ascending order. IDs are neither added nor removed.
    template <typename Replacement>
    CVoiceLineTable WithTexts(int first, int last, Replacement&& replacement) const;

    // The table's IDs, ascending.
    std::vector<int> Ids() const;

    // Calls visit(id, text) for each entry of the voice list (see
    // FillVoiceList), in its order, without building the list's strings.
    template <typename Visit>
    void ForEachListed(Visit&& visit) const;
    std::size_t Size() const { return m_aEntries.size(); }

private:
    struct Entry {
        int m_nVoiceId;
        std::size_t m_nOffset;  // into m_strTexts
        std::size_t m_nLength;
    };
    const Entry* Find(int voiceId) const;
    const Entry* FirstListed() const;

    std::string m_strTexts;         // every text, back to back
    std::vector<Entry> m_aEntries;  // sorted by ID, IDs unique

    friend std::vector<CVoiceListEntry> FillVoiceList(const CVoiceLineTable& table);
};

template <typename Replacement>
CVoiceLineTable CVoiceLineTable::WithTexts(int first, int last, Replacement&& replacement) const {
    CVoiceLineTable table;
    table.m_aEntries.reserve(m_aEntries.size());
    table.m_strTexts.reserve(m_strTexts.size());
    for (const Entry& e : m_aEntries) {
        std::string_view text = std::string_view(m_strTexts).substr(e.m_nOffset, e.m_nLength);
        if (e.m_nVoiceId >= first && e.m_nVoiceId <= last) {
            const std::string_view other = replacement(e.m_nVoiceId);
            if (!other.empty()) {
                text = other;
            }
        }
        table.m_aEntries.push_back({e.m_nVoiceId, table.m_strTexts.size(), text.size()});
        table.m_strTexts.append(text);
    }
    return table;
}

inline constexpr int kVoiceListEnd = 14000;  // the list stops before this ID

template <typename Visit>
void CVoiceLineTable::ForEachListed(Visit&& visit) const {
    const Entry* const end = m_aEntries.data() + m_aEntries.size();
    for (const Entry* e = FirstListed(); e != end && e->m_nVoiceId < kVoiceListEnd; ++e) {
        visit(e->m_nVoiceId, std::string_view(m_strTexts).substr(e->m_nOffset, e->m_nLength));
    }
}

// The voice list in the order the window adds it: the table's IDs from 10000 up
// to, not including, 14000, ascending, those without a subtitle among them.
std::vector<CVoiceListEntry> FillVoiceList(const CVoiceLineTable& table);

}  // namespace jibeloom
