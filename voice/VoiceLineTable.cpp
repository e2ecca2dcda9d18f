/*
 * Parses lines of an ID, a tab and a text into a table searched by voice ID, and builds the voice
 * list from it. FromText gathers the texts in one string, records each as an offset and a length,
 * and leaves the entries sorted with one per ID. Lookup, IsVoiceLineId and the list depend on that
 * order, because they find their place by binary search. The views that Lookup returns point into
 * the table's string, so they must not outlive it.
 */
#include "voice/VoiceLineTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "base/Utf8.h"

namespace jibeloom {

extern const unsigned char kVoiceLinesData[];
extern const std::size_t kVoiceLinesData_size;

const CVoiceLineTable& CVoiceLineTable::BuiltIn() {
    static const CVoiceLineTable table = FromText(
        std::string_view(reinterpret_cast<const char*>(kVoiceLinesData), kVoiceLinesData_size));
    return table;
}

CVoiceLineTable CVoiceLineTable::FromText(std::string_view utf8) {
    // A BOM left in place would stand before the first ID's digits, and that line would be
    // skipped.
    if (utf8.starts_with(kUtf8Bom)) {
        utf8.remove_prefix(kUtf8Bom.size());
    }
    CVoiceLineTable table;
    table.m_strTexts.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t eol = utf8.find('\n');
        std::string_view line = utf8.substr(0, eol);
        // A last line without a line feed takes all that remains, which ends the loop.
        utf8.remove_prefix(eol == std::string_view::npos ? utf8.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The ID's digits, read as they are passed, then the tab.
        std::size_t tab = 0;
        long long id = 0;
        while (tab < line.size() && line[tab] >= '0' && line[tab] <= '9') {
            // Stops adding digits once the value has passed INT_MAX, so a long run of digits
            // cannot overflow id, yet the value stays too large and the line is refused below.
            if (id <= INT_MAX) {
                id = id * 10 + (line[tab] - '0');
            }
            ++tab;
        }
        // The length is tested before line[tab] is read. "10042" alone is refused, while "10042"
        // and a tab pass with an empty text.
        if (tab == 0 || tab == line.size() || line[tab] != '\t' || id > INT_MAX) {
            continue;
        }
        const std::string_view text = line.substr(tab + 1);
        table.m_aEntries.push_back({static_cast<int>(id), table.m_strTexts.size(), text.size()});
        table.m_strTexts.append(text);
    }
    auto& entries = table.m_aEntries;
    // The built-in table comes in order, one line an ID: nothing to sort.
    if (std::adjacent_find(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            // With >=, equal neighbours count as out of order too, so duplicates also reach the
            // merge below.
            return a.m_nVoiceId >= b.m_nVoiceId;
        }) == entries.end()) {
        return table;
    }
    // Stable, so that among equal IDs the later line comes last and is kept.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.m_nVoiceId < b.m_nVoiceId; });
    std::vector<Entry> unique;
    unique.reserve(entries.size());
    for (const Entry& e : entries) {
        if (!unique.empty() && unique.back().m_nVoiceId == e.m_nVoiceId) {
            // Only the entry is replaced; the earlier line's text stays in m_strTexts with nothing
            // pointing to it.
            unique.back() = e;
        } else {
            unique.push_back(e);
        }
    }
    entries = std::move(unique);
    return table;
}

const CVoiceLineTable::Entry* CVoiceLineTable::Find(int voiceId) const {
    auto it = std::lower_bound(m_aEntries.begin(), m_aEntries.end(), voiceId,
                               [](const Entry& e, int id) { return e.m_nVoiceId < id; });
    // For an ID the table lacks, the search stops at the next higher one or at the end, hence both
    // tests.
    return it != m_aEntries.end() && it->m_nVoiceId == voiceId ? &*it : nullptr;
}

std::optional<std::string_view> CVoiceLineTable::Lookup(int voiceId) const& {
    const Entry* e = Find(voiceId);
    if (e == nullptr) {
        return std::nullopt;
    }
    return std::string_view(m_strTexts).substr(e->m_nOffset, e->m_nLength);
}

bool CVoiceLineTable::IsVoiceLineId(std::string_view text) const {
    int voiceId = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, voiceId);
    // from_chars takes "-5" and "010000" as well: only the ID's own spelling counts.
    return ec == std::errc() && ptr == end && std::to_string(voiceId) == text &&
           Find(voiceId) != nullptr;
}

std::vector<int> CVoiceLineTable::Ids() const {
    std::vector<int> ids;
    ids.reserve(m_aEntries.size());
    for (const Entry& e : m_aEntries) {
        ids.push_back(e.m_nVoiceId);
    }
    return ids;
}

std::string_view CVoiceListEntry::VoiceLine() const {
    // For ID 10042 the prefix is 5 + 3 = 8 characters; an entry of just "10042 - " has nothing
    // after it and gives an empty view.
    const std::size_t prefix = std::to_string(m_nVoiceId).size() + 3;  // "%i - "
    return prefix < m_strText.size() ? std::string_view(m_strText).substr(prefix)
                                     : std::string_view();
}

const CVoiceLineTable::Entry* CVoiceLineTable::FirstListed() const {
    // Walking the sorted entries in range gives the same list as looking up
    // every ID from 10000 to 13999, without 4000 searches.
    const auto it = std::lower_bound(m_aEntries.begin(), m_aEntries.end(), kFirstVoiceId,
                                     [](const Entry& e, int id) { return e.m_nVoiceId < id; });
    // Built from data() because the iterator may be the end, which must not be dereferenced; the
    // result is then the end pointer that ForEachListed stops at.
    return m_aEntries.data() + (it - m_aEntries.begin());
}

std::vector<CVoiceListEntry> FillVoiceList(const CVoiceLineTable& table) {
    std::vector<CVoiceListEntry> list;
    table.ForEachListed([&list](int id, std::string_view text) {
        std::string entry = std::to_string(id);
        entry += " - ";
        entry += text;
        list.push_back({std::move(entry), id});
    });
    return list;
}

}  // namespace jibeloom
