// How fast the game's subtitles are found and read.
//
//   folder: a game folder of twenty modules totalling 100 MiB, each mostly
//           code-sized filler; one is the subtitle module with a line for
//           every one of the 3,758 voices (target: the search at most 50 ms;
//           past it, or when the search misses the module, bench_pe exits
//           with status 1)
//   table:  reading one module's string table from its file against a plain
//           read of its resource section's bytes, for the subtitle module
//           and, when installed, for Wine's shell32.dll; both timed alike in
//           turns, the file in the page cache (no target: for watching)
//
// Ratios and times are printed at the end. The machine's other work moves
// both; pin the benchmark to one processor (taskset -c N) and repeat it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "fixtures/PeWriter.h"
#include "pe/PeStringTable.h"
#include "rez/RezCatalog.h"
#include "tools/bench/Ratios.h"
#include "voice/GameSubtitles.h"
#include "voice/VoiceLineTable.h"

namespace {

namespace fs = std::filesystem;
using jibeloom::PeStringTable;
using jibeloom::PeWriter;
using Clock = std::chrono::steady_clock;

constexpr int kModules = 20;
constexpr std::size_t kFolderBytes = 100u * 1024 * 1024;
constexpr double kFolderSearchTargetMs = 50;
double g_folderSearchMs = 0;  // the folder's search, once measured; below 0 when it failed

std::string g_root;
jibeloom::bench::Ratios g_ratios;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A voice line of about the game's median length, or longer now and then.
std::string Line(int id) {
    std::string text = "Voice line ";
    text += std::to_string(id);
    text += ": hold the harbour gate";
    if (id % 9 == 0) {
        text += ", and keep the lantern lit until the ferry is back from the far shore";
    }
    text += '.';
    return text;
}

const std::string& GameFolder() {
    static const std::string folder = [] {
        const std::string path = g_root + "/game";
        fs::create_directories(path);
        const std::size_t each = kFolderBytes / kModules;
        for (int m = 0; m < kModules; ++m) {
            PeWriter writer(m % 2 ? PeWriter::Kind::Pe32Plus : PeWriter::Kind::Pe32);
            if (m == 7) {
                for (int id = jibeloom::kFirstVoiceId; id <= jibeloom::kLastVoiceId; ++id) {
                    writer.AddString(static_cast<std::uint32_t>(id), Line(id));
                }
            } else {
                // Other modules' own tables: a few dozen strings elsewhere.
                for (int id = 1; id < 60; ++id) {
                    writer.AddString(static_cast<std::uint32_t>(1000 * (m + 1) + id),
                                     "Menu text " + std::to_string(id));
                }
            }
            writer.SetFiller(each - 64 * 1024);
            const std::string name = "module" + std::to_string(m) + (m % 3 ? ".dll" : ".EXE");
            if (!writer.WriteFile(path + "/" + name)) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                std::exit(1);
            }
        }
        return path;
    }();
    return folder;
}

void BM_FindSubtitlesInFolder(benchmark::State& state) {
    const std::string& folder = GameFolder();
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        total += e.file_size();
    }
    jibeloom::CRezCatalog catalog;  // no archive: the folder's modules alone
    bool found = true;
    const auto start = Clock::now();
    for (auto _ : state) {
        const jibeloom::CGameSubtitles subtitles =
            jibeloom::FindGameSubtitles(folder, catalog, jibeloom::CVoiceLineTable::BuiltIn());
        if (subtitles.module != "module7.dll") {
            state.SkipWithError("the subtitle module was not found");
            found = false;
            break;
        }
        benchmark::DoNotOptimize(subtitles.table.get());
    }
    if (!found) {
        g_folderSearchMs = -1;
        return;
    }
    state.counters["folder_MiB"] = static_cast<double>(total) / (1024.0 * 1024.0);
    if (state.iterations() > 0) {
        g_folderSearchMs =
            1e3 * Seconds(Clock::now() - start) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_FindSubtitlesInFolder)->Unit(benchmark::kMillisecond);

// The file range of the module's resource section, from its section table.
bool ResourceSection(const std::string& path, std::uint64_t& offset, std::uint64_t& size) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const std::uint32_t pe = jibeloom::ReadLE32(head, 0x3C);
    if (pe + 24 > head.size()) {
        return false;
    }
    const std::size_t sections = head[pe + 6] | head[pe + 7] << 8;
    const std::size_t table = pe + 24 + (head[pe + 20] | head[pe + 21] << 8);
    for (std::size_t i = 0; i < sections && table + 40 * (i + 1) <= head.size(); ++i) {
        const unsigned char* s = &head[table + 40 * i];
        if (std::string(reinterpret_cast<const char*>(s), 5) == ".rsrc") {
            size = jibeloom::ReadLE32({s, 40}, 16);
            offset = jibeloom::ReadLE32({s, 40}, 20);
            return true;
        }
    }
    return false;
}

// One plain read of the section's bytes into a buffer of their size, as a
// program that only wanted the bytes would do it.
std::size_t PlainRead(const std::string& path, std::uint64_t offset, std::uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    std::unique_ptr<char[]> bytes(new char[size]);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    benchmark::DoNotOptimize(bytes.get());
    return static_cast<std::size_t>(in.gcount());
}

// The module's string table read from its file.
std::size_t TableRead(const std::string& path) {
    const PeStringTable table = PeStringTable::FromFile(path);
    benchmark::DoNotOptimize(table.Entries().data());
    return table.Entries().size();
}

// Both are timed alike: the same clock, each from opening the file to
// freeing what it read, in the same process with the file in the page cache.
// They take turns leading, so that neither always finds the other's traces
// in the processor's caches.
void TableVersusSectionRead(benchmark::State& state, const std::string& path,
                            const std::string& name) {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    if (!ResourceSection(path, offset, size)) {
        state.SkipWithError("no resource section");
        return;
    }
    // Once each before timing: the page cache, and the C library's heap
    // grown to what each needs.
    std::size_t strings = TableRead(path);
    if (PlainRead(path, offset, size) != size || strings == 0) {
        state.SkipWithError("the module cannot be read");
        return;
    }
    double ours = 0;
    double plain = 0;
    bool tableFirst = false;
    for (auto _ : state) {
        double tableTime = 0;
        double plainTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            if ((turn == 0) == tableFirst) {
                strings = TableRead(path);
                tableTime = Seconds(Clock::now() - t0);
            } else {
                PlainRead(path, offset, size);
                plainTime = Seconds(Clock::now() - t0);
            }
        }
        tableFirst = !tableFirst;
        plain += plainTime;
        ours += tableTime;
        state.SetIterationTime(tableTime);
    }
    state.counters["strings"] = static_cast<double>(strings);
    state.counters["section_KiB"] = static_cast<double>(size) / 1024.0;
    state.counters["plain_us"] = 1e6 * plain / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / plain;
    g_ratios.Record(name, ours, plain);
}

void BM_ReadSubtitleModule(benchmark::State& state) {
    TableVersusSectionRead(state, GameFolder() + "/module7.dll",
                           "subtitle module vs its .rsrc read");
}
BENCHMARK(BM_ReadSubtitleModule)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadShell32(benchmark::State& state) {
    const std::string path = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/shell32.dll";
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        state.SkipWithError("Wine's shell32.dll is not installed");
        return;
    }
    TableVersusSectionRead(state, path, "shell32.dll vs its .rsrc read");
}
BENCHMARK(BM_ReadShell32)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/jibeloom-bench.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    g_root = pattern;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    g_ratios.Print("");
    int rc = 0;
    if (g_folderSearchMs < 0) {
        std::printf("\nFAILED: the subtitle search missed the folder's subtitle module\n");
        rc = 1;
    } else if (g_folderSearchMs > 0) {
        std::printf("\nSubtitle search through the folder: %.3f ms (target at most %.0f ms)\n",
                    g_folderSearchMs, kFolderSearchTargetMs);
        if (g_folderSearchMs > kFolderSearchTargetMs) {
            std::printf("FAILED: the subtitle search is over %.0f ms\n", kFolderSearchTargetMs);
            rc = 1;
        }
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return rc;
}
