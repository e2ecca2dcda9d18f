#pragma once
// Voice list entries made up but shaped like the game's lines: 3758 of them,
// median 35 characters, 111 over 255 and a longest of 817, a few with ß, ü
// and ö. Shared by the search benchmarks.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "voice/VoiceLineTable.h"

namespace jibeloom::bench {

inline std::vector<CVoiceListEntry> RealisticEntries() {
    static const char* const kWords[] = {
        "you",   "will",   "never",  "take",    "me",     "alive",  "the",    "fools",
        "run",   "rush",   "in",     "where",   "angels", "fear",   "to",     "tread",
        "enemy", "behind", "us",     "cover",   "fire",   "moving", "out",    "hold",
        "this",  "line",   "what",   "a",       "shot",   "nice",   "try",    "again",
        "good",  "luck",   "gr\xC3\xBC\xC3\x9F" "e",  "stra\xC3\x9F" "e", "k\xC3\xB6nig", "\xC3\xBC" "ber",
        "and",   "of",     "is",     "it",      "that",   "for",    "on",     "with",
        "patience", "running", "brunette", "tomorrow", "yesterday", "station", "captain", "orders"};
    constexpr int kCount = 3758;
    std::mt19937 rng(10000);
    std::lognormal_distribution<double> length(std::log(35.0), 1.05);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    std::vector<CVoiceListEntry> entries;
    entries.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const auto want = i == 1234 ? std::size_t{817}
                                    : static_cast<std::size_t>(
                                          std::clamp(length(rng), 3.0, 817.0));
        std::string text;
        while (text.size() < want) {
            if (!text.empty()) {
                text += rng() % 7 == 0 ? ". " : " ";
            }
            text += kWords[pick(rng)];
        }
        text.resize(want);
        entries.push_back({std::to_string(10000 + i) + " - " + text, 10000 + i});
    }
    return entries;
}

// What a user might type into the list's field, each typed key by key.
inline const char* const kTypedQueries[] = {
    "you will never", "strasse", "the fools run in", "e", "1034", "ANGELS FEAR",
    "gr\xC3\xBC\xC3\x9F" "e"};

}  // namespace jibeloom::bench
