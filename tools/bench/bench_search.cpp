// Searching the voice list as the user types into its field: every keystroke
// runs one search over all 3758 entries (target: under 2 ms each), over
// entries shaped like the game's lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/bench/RealisticVoiceLines.h"
#include "voice/VoiceSearch.h"

namespace {

using jibeloom::CVoiceListEntry;
using jibeloom::CVoiceSearchIndex;
using jibeloom::bench::RealisticEntries;

// Every prefix of what a user might type, one search per keystroke.
std::vector<std::string> Keystrokes() {
    std::vector<std::string> queries;
    for (const char* typed : jibeloom::bench::kTypedQueries) {
        const std::string text(typed);
        for (std::size_t n = 1; n <= text.size(); ++n) {
            queries.push_back(text.substr(0, n));
        }
    }
    return queries;
}

void BM_SearchPerKeystroke(benchmark::State& state) {
    const CVoiceSearchIndex index(RealisticEntries());
    const std::vector<std::string> queries = Keystrokes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Find(queries[next]));
        next = (next + 1) % queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMicrosecond);

// The slowest single keystroke: one letter matches nearly every entry.
void BM_SearchOneCommonLetter(benchmark::State& state) {
    const CVoiceSearchIndex index(RealisticEntries());
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Find("e"));
    }
}
BENCHMARK(BM_SearchOneCommonLetter)->Unit(benchmark::kMicrosecond);

// Built on the first keystroke, so its cost adds to that one.
void BM_BuildIndex(benchmark::State& state) {
    const std::vector<CVoiceListEntry> entries = RealisticEntries();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CVoiceSearchIndex(entries));
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
