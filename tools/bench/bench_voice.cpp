// Pressing Play must feel instant: the time from CVoicePlayer::Load to a
// playing pipeline, against a bare GStreamer pipeline of the same file built,
// prerolled and set playing, both on the default sink and alternated in the
// same run. The ratio is the figure to watch (target: at most 1.2).
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "voice/VoiceLineTable.h"
#include "voice/VoicePlayer.h"
#include "fixtures/WavWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using jibeloom::CVoicePlayer;

// A 200 KB voice: 16-bit mono at 22050 Hz, about 4.6 s.
const std::string& VoiceFile() {
    static const std::string path = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / "jibeloom-bench.XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) {
            std::abort();
        }
        const std::string file = dir + "/10000.wav";
        const double seconds = 200.0 * 1024 / (22050 * 2);
        if (!jibeloom::WriteWavFile(
                file, jibeloom::MakeToneWav(jibeloom::WavFormat::Pcm16, seconds, {220, 330}))) {
            std::abort();
        }
        return file;
    }();
    return path;
}

struct Summary {
    double player_ms = 0;
    double bare_ms = 0;
    double ratio = 0;
};
Summary g_summary;

double PlayerSeconds(CVoicePlayer& player, const std::string& file) {
    const auto start = Clock::now();
    if (!player.Load(file)) {
        std::abort();
    }
    player.Run();
    while (!player.IsPlaying()) {
        std::this_thread::yield();
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    player.Unload();
    return took.count();
}

double BareSeconds(const std::string& file) {
    const auto start = Clock::now();
    GstElement* pipeline = gst_parse_launch(
        "filesrc name=src ! decodebin ! audioconvert ! audioresample ! autoaudiosink", nullptr);
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    g_object_set(src, "location", file.c_str(), nullptr);
    gst_object_unref(src);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND) !=
        GST_STATE_CHANGE_SUCCESS) {
        std::abort();
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND);
    const std::chrono::duration<double> took = Clock::now() - start;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return took.count();
}

void BM_LoadToPlaying(benchmark::State& state) {
    const std::string& file = VoiceFile();
    CVoicePlayer player;
    CVoicePlayer::WaitUntilReady();
    // One of each first, so that neither pays for loading the plugins.
    PlayerSeconds(player, file);
    BareSeconds(file);
    double player_total = 0;
    double bare_total = 0;
    bool playerFirst = true;
    for (auto _ : state) {
        double p = 0;
        double b = 0;
        if (playerFirst) {
            p = PlayerSeconds(player, file);
            b = BareSeconds(file);
        } else {
            b = BareSeconds(file);
            p = PlayerSeconds(player, file);
        }
        playerFirst = !playerFirst;
        player_total += p;
        bare_total += b;
        state.SetIterationTime(p);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["player_ms"] = 1000 * player_total / n;
    state.counters["bare_ms"] = 1000 * bare_total / n;
    state.counters["ratio"] = player_total / bare_total;
    // The last run is the one with the most iterations; main prints it.
    g_summary = {1000 * player_total / n, 1000 * bare_total / n, player_total / bare_total};
}
BENCHMARK(BM_LoadToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The constructor runs on the UI thread before the window appears.
void BM_ConstructPlayer(benchmark::State& state) {
    for (auto _ : state) {
        CVoicePlayer player;
        benchmark::DoNotOptimize(&player);
    }
}
BENCHMARK(BM_ConstructPlayer);

void BM_FillVoiceList(benchmark::State& state) {
    const auto& table = jibeloom::CVoiceLineTable::BuiltIn();
    for (auto _ : state) {
        auto list = jibeloom::FillVoiceList(table);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FillVoiceList)->Unit(benchmark::kMicrosecond);

void BM_Lookup(benchmark::State& state) {
    const auto& table = jibeloom::CVoiceLineTable::BuiltIn();
    int id = 10000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(id));
        id = id == 13757 ? 10000 : id + 1;
    }
}
BENCHMARK(BM_Lookup);

}  // namespace

int main(int argc, char** argv) {
    // The first player of the process: its constructor must not wait for GStreamer.
    const auto start = Clock::now();
    {
        CVoicePlayer first;
        const std::chrono::duration<double, std::micro> constructed = Clock::now() - start;
        CVoicePlayer::WaitUntilReady();
        const std::chrono::duration<double, std::milli> ready = Clock::now() - start;
        std::printf("First CVoicePlayer constructed in %.1f us; GStreamer ready after %.1f ms\n",
                    constructed.count(), ready.count());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_summary.ratio > 0) {
        std::printf(
            "Load to playing: player %.3f ms, bare pipeline %.3f ms, ratio %.3fx (target <= "
            "1.2x)\n",
            g_summary.player_ms, g_summary.bare_ms, g_summary.ratio);
    }
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(VoiceFile()).parent_path(), ec);
    return 0;
}
