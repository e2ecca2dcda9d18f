// How long the first start searches for the game through a home that holds
// 100 Wine prefixes of the front ends, each with a system.reg of 2 to 4 MiB
// (3 MiB on average, as prefixes with a few programs installed have), against
// plain reads of the same files. Target: at most 50 ms a search.
//
//   last:    the game is in the prefix examined last
//   missing: the game is in none of them, so every registry is read

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameInstall.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPrefixes = 100;

std::string g_root;

// Deterministic GUID-like text.
std::string Guid(unsigned n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", n * 2654435761u,
                  (n * 40503u) & 0xFFFFu, (n * 7919u) & 0xFFFFu, (n * 104729u) & 0xFFFFu,
                  static_cast<unsigned long long>(n) * 1099511628211ull & 0xFFFFFFFFFFFFull);
    return buf;
}

// A system.reg as Wine writes one, sorted, of about `bytes` bytes: mostly COM
// classes and interfaces, then other keys with binary values, and with the
// game's entries where they belong when `game` is set.
std::string Registry(size_t bytes, bool game) {
    std::string s =
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    const std::string stamp = " 1797923703\n#time=1dc73b2f4a8e6c0\n";
    const size_t classes = bytes * 7 / 10;
    for (unsigned n = 0; s.size() < classes; ++n) {
        const std::string id = Guid(n);
        if (n % 3 == 0) {
            // A "q" every 50 sections or so, as often as in a real registry.
            s += "[Software\\\\Classes\\\\CLSID\\\\" + id + "]" + stamp + "@=\"" +
                 (n % 48 == 0 ? "Quality Control " : "Filter ") + std::to_string(n) + "\"\n\n";
            s += "[Software\\\\Classes\\\\CLSID\\\\" + id + "\\\\InProcServer32]" + stamp +
                 "@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
        } else {
            s += "[Software\\\\Classes\\\\Interface\\\\" + id + "]" + stamp +
                 "@=\"IUnknownSequence" + std::to_string(n) + "\"\n\n";
            s += "[Software\\\\Classes\\\\Interface\\\\" + id + "\\\\ProxyStubClsid32]" + stamp +
                 "@=\"" + Guid(n + 7) + "\"\n\n";
        }
    }
    const std::string hex =
        "  6e,00,20,00,55,00,6e,00,69,00,71,00,75,00,65,00,20,00,4c,00,6f,00,61,00,\\\n";
    for (unsigned n = 0; s.size() < bytes * 9 / 10; ++n) {
        s += "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts\\\\Face" +
             std::to_string(n) + "]" + stamp + "\"Size\"=dword:0000000c\n\"Data\"=hex:00,01,\\\n" +
             hex + hex + hex + "  00,00\n\n";
    }
    if (game) {
        s += "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\"
             "Vantelle]" +
             stamp + "\"Publisher\"=\"Quorlane Productions\"\n\n";
        s += "[Software\\\\Wow6432Node\\\\Quorlane Productions\\\\Vantelle\\\\1.0]" + stamp +
             "\"WorkingDirectory\"=\"C:\\\\Games\\\\Vantelle\"\n\n";
    }
    for (unsigned n = 0; s.size() < bytes; ++n) {
        s += "[System\\\\CurrentControlSet\\\\Services\\\\Service" + std::to_string(n) + "]" +
             stamp + "\"ImagePath\"=str(2):\"C:\\\\windows\\\\system32\\\\svc" + std::to_string(n) +
             ".exe\"\n\"Start\"=dword:00000003\n\n";
    }
    return s;
}

// Where the benchmark's prefixes go: a share of the 100 in each front end's
// home, and Steam's two homes one folder, as Steam makes them.
std::vector<std::string> PrefixPaths() {
    const struct {
        const char* home;
        int count;
        const char* inside;
    } homes[] = {
        {".wine", 1, nullptr},
        {".local/share/bottles/bottles/b", 20, ""},
        {".var/app/com.usebottles.bottles/data/bottles/bottles/f", 10, ""},
        {"Games/g", 25, ""},
        {".PlayOnLinux/wineprefix/p", 10, ""},
        {"Games/Heroic/Prefixes/h", 10, ""},
        {"Games/Heroic/Prefixes/default/d", 5, ""},
        {".local/share/Steam/steamapps/compatdata/", 19, "/pfx"},
    };
    std::vector<std::string> paths;
    for (const auto& h : homes) {
        for (int i = 0; i < h.count; ++i) {
            paths.push_back(h.inside == nullptr ? h.home
                                                : h.home + std::to_string(1000 + i) + h.inside);
        }
    }
    return paths;
}

// A home of 100 prefixes; the game, when asked for, in the last one examined:
// the oldest prefix of the last home.
std::string MakeHome(const std::string& name, bool game) {
    const std::string home = g_root + "/" + name;
    const std::vector<std::string> paths = PrefixPaths();
    std::vector<std::string> texts;
    for (size_t size = 0; size < 5; ++size) {
        texts.push_back(Registry((4 + size) << 19, false));
    }
    const auto now = fs::file_time_type::clock::now();
    for (size_t i = 0; i < paths.size(); ++i) {
        const fs::path prefix = fs::path(home) / paths[i];
        fs::create_directories(prefix / "dosdevices");
        fs::create_directories(prefix / "drive_c/Games/Vantelle");
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
        const bool withGame = game && i + 1 == paths.size();
        std::ofstream(prefix / "system.reg", std::ios::binary)
            << (withGame ? Registry(3 << 20, true) : texts[i % texts.size()]);
        fs::last_write_time(prefix / "system.reg",
                            now - std::chrono::hours(withGame ? 1000 : static_cast<int>(i)));
    }
    fs::create_directories(fs::path(home) / ".steam");
    fs::create_directory_symlink("../.local/share/Steam", fs::path(home) / ".steam/steam");
    return home;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Every system.reg of the home read once, 64 KiB at a time.
void ReadPlainly(const std::string& home) {
    static std::vector<char> buffer(64 * 1024);
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        if (e.path().filename() == "system.reg") {
            const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
    }
}

void Search(benchmark::State& state, const std::string& home, bool expectFound) {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("WINEPREFIX");
    if (jibeloom::FindGameInstallFolder().has_value() != expectFound) {
        state.SkipWithError("the search did not give what it should");
        return;
    }
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(jibeloom::FindGameInstallFolder());
        const auto t1 = Clock::now();
        ReadPlainly(home);
        const auto t2 = Clock::now();
        ours += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["plain_read_ms"] = 1e3 * plain / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / plain;
}

void BM_SearchGameInLastPrefix(benchmark::State& state) {
    static const std::string home = MakeHome("last", true);
    Search(state, home, true);
}
BENCHMARK(BM_SearchGameInLastPrefix)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchGameMissing(benchmark::State& state) {
    static const std::string home = MakeHome("missing", false);
    Search(state, home, false);
}
BENCHMARK(BM_SearchGameMissing)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = (fs::temp_directory_path() / "jibeloom-bench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    g_root = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return 0;
}
