// How fast the voice archive loads and extracts, as ratios against plain
// reads and copies of the same bytes on the same machine.
//
//   deep: 4,000 directories holding 220,000 resources, 4,000 of them voices
//   wide: 40 "Voice" directories of 5,000 resources each
//   realistic: shaped like the game's archive, about 1 GiB: 3,758 voices of
//         about 150 KB in one "Voice" directory, among 6,000 textures, models,
//         sounds and worlds in twelve other directories
//
// The realistic archive's load is the figure that matters to the program
// (target: within 2x the reference; past it, or when that archive does not
// load as written, bench_rez exits with status 1). The reference is the
// load's time before the catalogue's walk became one plain path: 0.20 to
// 0.28 ms, Release build, page cache warm, on the development machine
// (15 cores shared with other builds); kRealisticReferenceMs takes 0.25 ms.
//
// Loading is timed against reading every listing of the archive with one
// plain read each; extraction of a 200 KB voice against copying the same
// bytes by hand and with std::filesystem::copy_file. Ratios are printed at the
// end (the loads' ratios are for watching); extraction over 1.5x copy_file
// fails the run (exit status 1).
//
//   bench_rez --first-load [runs]
//
// times the load of "wide" as the program meets it: once, in a process of its
// own, with nothing warmed up but the file's pages. Each run starts new
// processes: one loads the archive, one reads its listings plainly through
// one reused buffer, one reads them into memory that keeps them all (as the
// catalogue must keep what it found); the medians are compared.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/RezWriter.h"
#include "fixtures/WavWriter.h"
#include "rez/RezCatalog.h"
#include "tools/bench/Ratios.h"
#include "voice/WavMend.h"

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
jibeloom::bench::Ratios g_ratios;

constexpr double kRealisticReferenceMs = 0.25;
constexpr double kRealisticLimit = 2;  // times the reference
double g_realisticMs = 0;  // the realistic archive's load, once measured; below 0 when it failed
// Extraction may take at most this many times std::filesystem::copy_file of the same bytes.
constexpr double kExtractLimit = 1.5;
double g_extractRatio = 0;  // extraction against copy_file, once measured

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

// Sizes spread like the game's: voices of 40 to 260 KB, textures and
// sounds of tens to hundreds of KB, a few worlds of megabytes.
const Archive& Realistic() {
    static const Archive archive = [] {
        RezWriter w;
        const auto bytes = [](std::size_t size) { return std::vector<std::uint8_t>(size, 0x55); };
        const char* const kinds[][2] = {
            {"Textures", "DTX"}, {"Models", "ABC"}, {"Sounds", "WAV"}, {"Sprites", "SPR"}};
        std::size_t n = 0;
        for (int d = 0; d < 12; ++d) {
            const auto& kind = kinds[d % 4];
            const auto dir = w.AddDirectory(w.Root(), std::string(kind[0]) + std::to_string(d));
            for (int r = 0; r < 500; ++r, ++n) {
                w.AddResource(dir, "res" + std::to_string(n), kind[1],
                              bytes(8 * 1024 + (n * 7919) % (60 * 1024)));
            }
        }
        const auto worlds = w.AddDirectory(w.Root(), "Worlds");
        for (int r = 0; r < 40; ++r) {
            w.AddResource(worlds, "world" + std::to_string(r), "DAT", bytes(std::size_t{6} << 20));
        }
        const auto voice = w.AddDirectory(w.AddDirectory(w.Root(), "Sound"), "Voice");
        for (int v = 0; v < 3758; ++v) {
            w.AddResource(voice, std::to_string(10000 + v), "WAV",
                          bytes(40 * 1024 + (static_cast<std::size_t>(v) * 104729) % (220 * 1024)));
        }
        return Write("realistic", w, 3758);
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

// Gives the load's mean time in milliseconds, or -1 when the archive did not load as written.
double LoadVersusPlainRead(benchmark::State& state, const Archive& a, const std::string& name) {
    std::vector<unsigned char> buffer;
    double ours = 0, plain = 0;
    bool loaded = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlainListingRead(a, buffer));
        const auto t1 = Clock::now();
        CRezCatalog catalog;
        catalog.LoadArchive(a.folder);
        const auto t2 = Clock::now();
        if (catalog.VoiceCount() != a.voices) {
            state.SkipWithError("wrong number of voices");
            loaded = false;
            break;
        }
        plain += Seconds(t1 - t0);
        ours += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    if (!loaded) {
        return -1;
    }
    state.counters["plain_ms"] = 1e3 * plain / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / plain;
    g_ratios.Record(name, ours, plain);
    return 1e3 * ours /
           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_LoadDeep(benchmark::State& state) {
    LoadVersusPlainRead(state, Deep(), "BM_LoadDeep vs listing read");
}
void BM_LoadWide(benchmark::State& state) {
    LoadVersusPlainRead(state, Wide(), "BM_LoadWide vs listing read");
}
void BM_LoadRealistic(benchmark::State& state) {
    g_realisticMs = LoadVersusPlainRead(state, Realistic(), "BM_LoadRealistic vs listing read");
    state.counters["archive_MiB"] =
        static_cast<double>(Realistic().layout.fileSize) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadDeep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWide)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRealistic)->UseManualTime()->Unit(benchmark::kMillisecond);

// The lookup index is built on the first lookup after a load.
void BM_FirstLookupWide(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CRezCatalog catalog;
        catalog.LoadArchive(Wide().folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog.FindVoice("299999.wav"));
    }
}
BENCHMARK(BM_FirstLookupWide)->Unit(benchmark::kMillisecond);

void BM_LookupWide(benchmark::State& state) {
    CRezCatalog catalog;
    catalog.LoadArchive(Wide().folder);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            catalog.FindVoice(std::to_string(100000 + (i++ * 7919) % 200000) + ".wav"));
    }
}
BENCHMARK(BM_LookupWide);

// Resident memory taken by the loaded catalogue of "wide", lookup index
// included: the process's resident size before and after.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void BM_CatalogueMemoryWide(benchmark::State& state) {
#if defined(__GLIBC__)
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = ResidentBytes();
        auto* catalog = new CRezCatalog;
        catalog->LoadArchive(Wide().folder);
        catalog->FindVoice("100000.wav");
        const std::size_t after = ResidentBytes();
        state.counters["catalogue_MiB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        delete catalog;
    }
#else
    state.SkipWithError("needs glibc");
#endif
}
BENCHMARK(BM_CatalogueMemoryWide)->Iterations(1)->Unit(benchmark::kMillisecond);

// Extraction of a 200 KB voice: 16-bit PCM at 22050 Hz, about 4.6 s.
const std::vector<std::uint8_t>& VoiceBytes() {
    static const std::vector<std::uint8_t> bytes =
        jibeloom::MakeToneWav(jibeloom::WavFormat::Pcm16, 200.0 * 1024 / (22050 * 2), {220, 330});
    return bytes;
}

const Archive& Voice200k() {
    static const Archive archive = [] {
        RezWriter w;
        const std::vector<std::uint8_t>& data = VoiceBytes();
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
    std::vector<unsigned char> buffer(VoiceBytes().size());
    CopyByHand(a, source, buffer);

    CRezCatalog catalog;
    catalog.LoadArchive(a.folder);
    double ours = 0, byHand = 0, copyFile = 0, forPlay = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CopyByHand(a, copyFolder + "/hand.wav", buffer);
        const auto t1 = Clock::now();
        fs::remove(copyFolder + "/copy.wav");
        fs::copy_file(source, copyFolder + "/copy.wav");
        const auto t2 = Clock::now();
        const jibeloom::RezExtraction copy = catalog.ExtractVoice("10000.wav");
        const auto t3 = Clock::now();
        // What the player does to the copy before it plays it.
        if (!copy || jibeloom::CheckAndMendWav(copy.path).check != jibeloom::WavCheck::Ok) {
            state.SkipWithError("the voice did not come out whole");
            break;
        }
        const auto t4 = Clock::now();
        catalog.DeleteTempFiles();  // the same file each time; keep the list short
        byHand += Seconds(t1 - t0);
        copyFile += Seconds(t2 - t1);
        ours += Seconds(t3 - t2);
        forPlay += Seconds(t4 - t2);
        state.SetIterationTime(Seconds(t3 - t2));
    }
    state.counters["ratio_vs_hand_copy"] = ours / byHand;
    state.counters["ratio_vs_copy_file"] = ours / copyFile;
    g_extractRatio = ours / copyFile;
    g_ratios.Record("BM_Extract200k vs copy by hand", ours, byHand);
    g_ratios.Record("BM_Extract200k vs copy_file", ours, copyFile);
    g_ratios.Record("BM_Extract200k, checked and mended, vs copy_file", forPlay, copyFile);
}
BENCHMARK(BM_Extract200k)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- first load in a fresh process ---------------------------------------

// The listings' places, written beside the archive for the plain reader.
const char* const kListingsName = "listings.txt";

// One timed step in this new process; prints its time in nanoseconds.
int ChildLoad(const std::string& folder, std::size_t voices) {
    const auto t0 = Clock::now();
    CRezCatalog catalog;
    const auto report = catalog.LoadArchive(folder);
    const auto t1 = Clock::now();
    if (catalog.VoiceCount() != voices || !report.messages.empty()) {
        std::fprintf(stderr, "wrong number of voices\n");
        return 1;
    }
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
    return 0;
}

// keep: every listing read into one buffer that holds them all, as a reader
// that keeps what it read would; otherwise one buffer reused, as the
// in-process benchmark reads.
int ChildPlainRead(const std::string& folder, bool keep) {
    std::vector<std::pair<std::uint64_t, std::size_t>> listings;
    std::ifstream in(folder + "/" + kListingsName);
    std::uint64_t pos = 0;
    std::size_t size = 0;
    while (in >> pos >> size) {
        listings.emplace_back(pos, size);
    }
    const std::string path = folder + "/Vantelle2.rez";
    std::size_t largest = 0, all = 0;
    for (const auto& listing : listings) {
        largest = std::max(largest, listing.second);
        all += listing.second;
    }
    const auto t0 = Clock::now();
    // Allocated once and not cleared: the reads are the first to touch it.
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[keep ? all : largest]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (const auto& [p, n] : listings) {
        unsigned char* const into = buffer.get() + (keep ? total : 0);
        total += static_cast<std::size_t>(::pread(fd, into, n, static_cast<off_t>(p)));
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
    const auto t1 = Clock::now();
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
    return 0;
}

double RunChild(const std::string& self, const std::string& mode, const std::string& folder) {
    const std::string command = "'" + self + "' " + mode + " '" + folder + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    long long ns = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%lld", &ns) != 1) {
        ns = -1;
    }
    if (pipe != nullptr && ::pclose(pipe) != 0) {
        ns = -1;
    }
    if (ns < 0) {
        std::fprintf(stderr, "%s failed\n", command.c_str());
        std::exit(1);
    }
    return static_cast<double>(ns) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int FirstLoad(const std::string& self, int runs) {
    const Archive& a = Wide();
    {
        std::ofstream out(a.folder + "/" + kListingsName);
        for (const auto& d : a.layout.directories) {
            out << d.listingPos << ' ' << d.listingSize << '\n';
        }
    }
    std::vector<double> ours, plain, kept;
    for (int i = 0; i < runs; ++i) {
        plain.push_back(RunChild(self, "--child-plain", a.folder));
        kept.push_back(RunChild(self, "--child-keep", a.folder));
        ours.push_back(RunChild(self, "--child-load", a.folder));
    }
    const auto fastest = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    const double o = Median(ours), p = Median(plain), k = Median(kept);
    std::printf(
        "First load of \"wide\" (%zu voices) in a new process, median of %d runs"
        " (fastest in brackets):\n",
        a.voices, runs);
    std::printf("  load                                     %8.3f ms (%.3f)\n", o, fastest(ours));
    std::printf("  plain read of the listings, one buffer   %8.3f ms (%.3f): load %.2fx\n", p,
                fastest(plain), o / p);
    std::printf("  plain read of the listings, all kept     %8.3f ms (%.3f): load %.2fx\n", k,
                fastest(kept), o / k);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child-load") == 0) {
        return ChildLoad(argv[2], 200000);
    }
    if (argc == 3 && std::strcmp(argv[1], "--child-plain") == 0) {
        return ChildPlainRead(argv[2], false);
    }
    if (argc == 3 && std::strcmp(argv[1], "--child-keep") == 0) {
        return ChildPlainRead(argv[2], true);
    }
    char pattern[] = "/tmp/jibeloom-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    g_root = pattern;
    if (argc >= 2 && std::strcmp(argv[1], "--first-load") == 0) {
        const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 21;
        const int rc = FirstLoad(fs::read_symlink("/proc/self/exe").string(), runs);
        std::error_code ec;
        fs::remove_all(g_root, ec);
        return rc;
    }
    setenv("TMPDIR", g_root.c_str(), 1);  // extractions land in our scratch folder

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    g_ratios.Print("");
    int rc = 0;
    if (g_realisticMs < 0) {
        std::printf("\nFAILED: the realistic archive did not load with all its voices\n");
        rc = 1;
    } else if (g_realisticMs > 0) {
        const double ratio = g_realisticMs / kRealisticReferenceMs;
        std::printf(
            "\nRealistic archive's load: %.3f ms, %.2fx the reference of %.2f ms"
            " (target at most %.0fx)\n",
            g_realisticMs, ratio, kRealisticReferenceMs, kRealisticLimit);
        if (ratio > kRealisticLimit) {
            std::printf("FAILED: the realistic archive's load is over %.0fx its reference\n",
                        kRealisticLimit);
            rc = 1;
        }
    }
    if (g_extractRatio > 0) {
        std::printf("\nExtraction of a 200 KB voice: %.2fx copy_file (limit %.1fx)\n",
                    g_extractRatio, kExtractLimit);
        if (g_extractRatio > kExtractLimit) {
            std::printf("FAILED: extraction takes over %.1fx copy_file\n", kExtractLimit);
            rc = 1;
        }
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return rc;
}
