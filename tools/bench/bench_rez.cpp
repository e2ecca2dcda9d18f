// How fast the voice archive loads and extracts, as ratios against plain
// reads and copies of the same bytes on the same machine.
//
//   deep: 4,000 directories holding 220,000 resources, 4,000 of them voices
//   wide: 40 "Voice" directories of 5,000 resources each
//
// Loading is timed against reading every listing of the archive with one
// plain read each; extraction of a 200 KB voice against copying the same
// bytes by hand and with std::filesystem::copy_file. Ratios are printed at the
// end (targets: load at most 2x, extraction at most 1.5x).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rez/RezCatalog.h"
#include "rez/RezWriter.h"

namespace {

namespace fs = std::filesystem;
using jibeloom::CRezCatalog;
using jibeloom::RezWriter;
using Clock = std::chrono::steady_clock;

struct Archive {
    std::string folder;
    std::string path;
    RezWriter::Layout layout;
    std::size_t voices = 0;
};

std::string g_root;
std::map<std::string, std::pair<double, double>> g_ratios;  // name -> (ours, plain) seconds

std::string MakeFolder(const std::string& name) {
    const std::string folder = g_root + "/" + name;
    fs::create_directories(folder);
    return folder;
}

Archive Write(const std::string& name, const RezWriter& writer, std::size_t voices) {
    Archive a;
    a.folder = MakeFolder(name);
    a.path = a.folder + "/Vantelle2.rez";
    a.voices = voices;
    if (!writer.WriteFile(a.path, &a.layout)) {
        std::fprintf(stderr, "cannot write %s\n", a.path.c_str());
        std::exit(1);
    }
    return a;
}

const Archive& Deep() {
    static const Archive archive = [] {
        RezWriter w;
        // Breadth first, eight subdirectories each, to 4,000 directories:
        // every hundredth is a "Voice" directory of 100 voices, the others
        // share 216,000 resources of other kinds.
        std::vector<RezWriter::DirId> dirs;
        std::size_t parent = 0;
        std::vector<RezWriter::DirId> all{w.Root()};
        while (dirs.size() < 4000) {
            for (int c = 0; c < 8 && dirs.size() < 4000; ++c) {
                const bool voice = dirs.size() % 100 == 50;
                const auto d = w.AddDirectory(
                    all[parent], voice ? "Voice" : "Dir" + std::to_string(dirs.size()));
                dirs.push_back(d);
                all.push_back(d);
            }
            ++parent;
        }
        const std::vector<std::uint8_t> data(8, 0x55);
        std::size_t voiceId = 10000, other = 0, otherDirs = 0;
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            if (i % 100 == 50) {
                for (int v = 0; v < 100; ++v) {
                    w.AddResource(dirs[i], std::to_string(voiceId++), "WAV", data);
                }
            } else {
                // 216,000 over 3,960 directories: 54 or 55 each.
                const std::size_t target = (otherDirs + 1) * 216000 / 3960;
                for (; other < target; ++other) {
                    w.AddResource(dirs[i], "res" + std::to_string(other), other % 2 ? "DTX" : "ABC",
                                  data);
                }
                ++otherDirs;
            }
        }
        return Write("deep", w, 4000);
    }();
    return archive;
}

const Archive& Wide() {
    static const Archive archive = [] {
        RezWriter w;
        const std::vector<std::uint8_t> data(8, 0x55);
        for (int d = 0; d < 40; ++d) {
            const auto dir = w.AddDirectory(w.Root(), "Voice");
            for (int r = 0; r < 5000; ++r) {
                w.AddResource(dir, std::to_string(100000 + d * 5000 + r), "WAV", data);
            }
        }
        return Write("wide", w, 200000);
    }();
    return archive;
}

// Every listing of the archive, one read each, into one buffer.
std::size_t PlainListingRead(const Archive& a, std::vector<unsigned char>& buffer) {
    const int fd = ::open(a.path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (const auto& d : a.layout.directories) {
        if (buffer.size() < d.listingSize) {
            buffer.resize(d.listingSize);
        }
        total += static_cast<std::size_t>(::pread(fd, buffer.data(), d.listingSize, d.listingPos));
    }
    ::close(fd);
    return total;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void LoadVersusPlainRead(benchmark::State& state, const Archive& a, const std::string& name) {
    std::vector<unsigned char> buffer;
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlainListingRead(a, buffer));
        const auto t1 = Clock::now();
        CRezCatalog catalog;
        catalog.LoadArchive(a.folder);
        const auto t2 = Clock::now();
        if (catalog.m_aDirs.at(0).m_aEntries.size() != a.voices) {
            state.SkipWithError("wrong number of voices");
            break;
        }
        plain += Seconds(t1 - t0);
        ours += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    state.counters["plain_ms"] = 1e3 * plain / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / plain;
    g_ratios[name] = {ours, plain};
}

void BM_LoadDeep(benchmark::State& state) {
    LoadVersusPlainRead(state, Deep(), "BM_LoadDeep vs listing read");
}
void BM_LoadWide(benchmark::State& state) {
    LoadVersusPlainRead(state, Wide(), "BM_LoadWide vs listing read");
}
BENCHMARK(BM_LoadDeep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWide)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor for "wide" that no reader filling the window's CRezEntry records
// can go below: making 200,000 of them with their two strings, no file at all.
void BM_EntriesOnlyWide(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 200000; ++i) {
        names.push_back(std::to_string(100000 + i));
    }
    for (auto _ : state) {
        std::vector<jibeloom::CRezEntry> entries;
        entries.reserve(names.size());
        for (const std::string& name : names) {
            jibeloom::CRezEntry& e = entries.emplace_back();
            e.m_nSize = 8;
            e.m_strType.assign("WAV", 3);
            e.m_strFile.assign(name);
            e.m_strFile.append(".WAV", 4);
        }
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_EntriesOnlyWide)->Unit(benchmark::kMillisecond);

// The lookup index is built on the first lookup after a load.
void BM_FirstLookupWide(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CRezCatalog catalog;
        catalog.LoadArchive(Wide().folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog.FindEntry("299999.wav"));
    }
}
BENCHMARK(BM_FirstLookupWide)->Unit(benchmark::kMillisecond);

void BM_LookupWide(benchmark::State& state) {
    CRezCatalog catalog;
    catalog.LoadArchive(Wide().folder);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            catalog.FindEntry(std::to_string(100000 + (i++ * 7919) % 200000) + ".wav"));
    }
}
BENCHMARK(BM_LookupWide);

// Heap held by the loaded catalogue of "wide", lookup index included.
void BM_CatalogueMemoryWide(benchmark::State& state) {
#if defined(__GLIBC__)
    for (auto _ : state) {
        malloc_trim(0);
        const struct mallinfo2 before = mallinfo2();
        auto* catalog = new CRezCatalog;
        catalog->LoadArchive(Wide().folder);
        catalog->FindEntry("100000.wav");
        const struct mallinfo2 after = mallinfo2();
        const double bytes = static_cast<double>((after.uordblks + after.hblkhd) -
                                                 (before.uordblks + before.hblkhd));
        state.counters["catalogue_MiB"] = bytes / (1024.0 * 1024.0);
        delete catalog;
    }
#else
    state.SkipWithError("needs glibc");
#endif
}
BENCHMARK(BM_CatalogueMemoryWide)->Iterations(1)->Unit(benchmark::kMillisecond);

// Extraction of a 200 KB voice.
const Archive& Voice200k() {
    static const Archive archive = [] {
        RezWriter w;
        std::vector<std::uint8_t> data(200 * 1024);
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(i * 31);
        }
        const auto other = w.AddDirectory(w.Root(), "Sound");
        w.AddResource(other, "padding", "RAW", std::vector<std::uint8_t>(1 << 20, 1));
        w.AddResource(w.AddDirectory(w.Root(), "Voice"), "10000", "WAV", data);
        return Write("extract", w, 1);
    }();
    return archive;
}

void CopyByHand(const Archive& a, const std::string& target, std::vector<unsigned char>& buffer) {
    const auto& r = a.layout.resources.back();
    const int in = ::open(a.path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(in, buffer.data(), buffer.size(), r.dataPos));
    ::close(in);
    // A new file each time, as extraction makes: emptying an existing file
    // instead makes ext4 write it back on close, which would flatter us.
    ::unlink(target.c_str());
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    benchmark::DoNotOptimize(::write(out, buffer.data(), buffer.size()));
    ::close(out);
}

void BM_Extract200k(benchmark::State& state) {
    const Archive& a = Voice200k();
    const std::string copyFolder = MakeFolder("copies");
    const std::string source = copyFolder + "/source.wav";
    std::vector<unsigned char> buffer(200 * 1024);
    CopyByHand(a, source, buffer);

    CRezCatalog catalog;
    catalog.LoadArchive(a.folder);
    const auto& e = catalog.m_aDirs.at(0).m_aEntries.at(0);
    double ours = 0, byHand = 0, copyFile = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CopyByHand(a, copyFolder + "/hand.wav", buffer);
        const auto t1 = Clock::now();
        fs::remove(copyFolder + "/copy.wav");
        fs::copy_file(source, copyFolder + "/copy.wav");
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(catalog.ExtractEntry("10000.wav", e.m_nPos, e.m_nSize));
        const auto t3 = Clock::now();
        catalog.m_aTempFiles.clear();  // the same file each time; keep the list short
        byHand += Seconds(t1 - t0);
        copyFile += Seconds(t2 - t1);
        ours += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t3 - t2));
    }
    state.counters["ratio_vs_hand_copy"] = ours / byHand;
    state.counters["ratio_vs_copy_file"] = ours / copyFile;
    g_ratios["BM_Extract200k vs copy by hand"] = {ours, byHand};
    g_ratios["BM_Extract200k vs copy_file"] = {ours, copyFile};
}
BENCHMARK(BM_Extract200k)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/jibeloom-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    g_root = pattern;
    setenv("TMPDIR", g_root.c_str(), 1);  // extractions land in our scratch folder

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nRatios (ours / plain, lower is better):\n");
    for (const auto& [name, times] : g_ratios) {
        std::printf("  %-40s %.2fx  (%.3f ms vs %.3f ms in total)\n", name.c_str(),
                    times.first / times.second, 1e3 * times.first, 1e3 * times.second);
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return 0;
}
