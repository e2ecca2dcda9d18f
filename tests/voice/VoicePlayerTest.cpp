// Real playback through GStreamer, mostly on a silent sink that keeps real
// time; the system's automatic sink where the sound output itself is tested.
// The waits below only guard against hangs; nothing here measures speed.
#include "voice/OutputFailure.h"
#include "voice/VoicePlayer.h"

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EnglishText.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"
#include "fixtures/WavWriter.h"

namespace jibeloom {
namespace {

using namespace std::chrono_literals;
constexpr auto kHangGuard = 10s;
constexpr const char* kSink = "fakesink sync=true";

// Declared before the player in every test: an owner must outlive the pipelines
// that may call it, as the window outlives its player.
class RecordingOwner : public IVoiceNotifyOwner {
public:
    void PostVoiceNotify(std::uintptr_t instance) override {
        std::lock_guard lock(m_mutex);
        m_aPosts.push_back(instance);
        if (m_bClosed) {
            ++m_nLateCalls;
        }
        m_changed.notify_all();
    }
    bool WaitForPost(std::uintptr_t instance) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kHangGuard, [&] {
            return std::find(m_aPosts.begin(), m_aPosts.end(), instance) != m_aPosts.end();
        });
    }
    std::vector<std::uintptr_t> Posts() {
        std::lock_guard lock(m_mutex);
        return m_aPosts;
    }
    // From now on every call is a fault.
    void Close() {
        std::lock_guard lock(m_mutex);
        m_bClosed = true;
    }
    int LateCalls() {
        std::lock_guard lock(m_mutex);
        return m_nLateCalls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uintptr_t> m_aPosts;
    bool m_bClosed = false;
    int m_nLateCalls = 0;
};

// What the owner's handler does: on a notification, take the playback's end.
// None when no end arrives.
std::optional<PlaybackEnd> WaitForEnding(CVoicePlayer& player, RecordingOwner& owner) {
    const std::uintptr_t instance = player.GetInstance();
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!owner.WaitForPost(instance)) {
            return std::nullopt;
        }
        if (const std::optional<PlaybackEnd> end = player.TakeEnd(instance)) {
            return end;
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> Le(std::uint32_t v, int bytes) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return out;
}

// A WAV file around any format chunk and data.
std::vector<std::uint8_t> Riff(const std::vector<std::uint8_t>& fmt,
                               const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    auto add = [&](const std::vector<std::uint8_t>& b) {
        out.insert(out.end(), b.begin(), b.end());
    };
    add(Le(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4));
    add({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    add(Le(static_cast<std::uint32_t>(fmt.size()), 4));
    add(fmt);
    add({'d', 'a', 't', 'a'});
    add(Le(static_cast<std::uint32_t>(data.size()), 4));
    add(data);
    return out;
}

class VoicePlayerTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = m_dir.str() + "/" + name;
        EXPECT_TRUE(WriteWavFile(path, bytes));
        return path;
    }
    // A well-formed tone written by libsndfile, at build time (write-tone), so
    // that this process loads nothing the program does not. The names hold a
    // space and a non-ASCII letter, as a game folder may.
    std::string Tone(WavFormat fmt, double seconds = 0.1, int rate = 22050) {
        return Write("t\xC3\xB6ne " + std::to_string(m_nFiles++) + ".wav",
                     ReadTone(fmt, seconds, rate));
    }
    static std::vector<std::uint8_t> ReadTone(WavFormat fmt, double seconds, int rate) {
        const char* const formats[] = {"pcm8", "pcm16", "ima", "ms"};
        std::ostringstream name;
        name << formats[static_cast<int>(fmt)] << '-' << seconds << '-' << rate << ".wav";
        const std::filesystem::path made = std::filesystem::path(JIBELOOM_TONES_DIR) / name.str();
        std::ifstream in(made, std::ios::binary);
        EXPECT_TRUE(in) << made << " (add it to the tones in tests/voice/CMakeLists.txt)";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempDir m_dir;
    int m_nFiles = 0;
};

TEST_F(VoicePlayerTest, PlaysEachFormatToTheEndAndNotifiesTheOwner) {
    for (WavFormat fmt :
         {WavFormat::Pcm8, WavFormat::Pcm16, WavFormat::ImaAdpcm, WavFormat::MsAdpcm}) {
        SCOPED_TRACE(static_cast<int>(fmt));
        RecordingOwner owner;
        CVoicePlayer player(kSink);
        ASSERT_TRUE(player.Load(Tone(fmt)));
        EXPECT_TRUE(player.IsLoaded());
        EXPECT_NEAR(player.Duration(), 0.1, 0.05);
        player.SetNotifyOwner(&owner);
        player.Run();
        EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
        EXPECT_FALSE(player.TakeEnd(player.GetInstance()));
    }
}

TEST_F(VoicePlayerTest, PlaysMp3InsideWav) {
    for (const char* needed : {"lamemp3enc", "mpg123audiodec"}) {
        gst_init(nullptr, nullptr);
        GstElementFactory* f = gst_element_factory_find(needed);
        if (f == nullptr) {
            GTEST_SKIP() << needed << " is not installed";
        }
        gst_object_unref(f);
    }
    const std::string mp3Path = m_dir.str() + "/tone.mp3";
    GstElement* encode = gst_parse_launch(
        "audiotestsrc num-buffers=4 samplesperbuffer=1152 ! audio/x-raw,rate=22050,channels=1 ! "
        "lamemp3enc target=bitrate bitrate=32 cbr=true ! filesink name=out",
        nullptr);
    ASSERT_NE(encode, nullptr);
    GstElement* out = gst_bin_get_by_name(GST_BIN(encode), "out");
    g_object_set(out, "location", mp3Path.c_str(), nullptr);
    gst_object_unref(out);
    gst_element_set_state(encode, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(encode);
    GstMessage* msg = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GST_MESSAGE_EOS);
    ASSERT_NE(msg, nullptr) << "encoding did not finish";
    gst_message_unref(msg);
    gst_object_unref(bus);
    gst_element_set_state(encode, GST_STATE_NULL);
    gst_object_unref(encode);

    std::ifstream in(mp3Path, std::ios::binary);
    const std::vector<std::uint8_t> frames((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(frames.empty());
    // MPEGLAYER3WAVEFORMAT: tag 0x55, mono, 22050 Hz, 4000 bytes/s, then its 12 extra bytes.
    std::vector<std::uint8_t> fmt;
    for (auto [v, n] : std::initializer_list<std::pair<std::uint32_t, int>>{{0x55, 2},
                                                                            {1, 2},
                                                                            {22050, 4},
                                                                            {4000, 4},
                                                                            {1, 2},
                                                                            {0, 2},
                                                                            {12, 2},
                                                                            {1, 2},
                                                                            {2, 4},
                                                                            {104, 2},
                                                                            {1, 2},
                                                                            {0, 2}}) {
        const auto b = Le(v, n);
        fmt.insert(fmt.end(), b.begin(), b.end());
    }
    RecordingOwner owner;
    CVoicePlayer player(kSink);
    ASSERT_TRUE(player.Load(Write("mp3.wav", Riff(fmt, frames))));
    player.SetNotifyOwner(&owner);
    player.Run();
    EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
}

TEST_F(VoicePlayerTest, RunAndStopDoNothingWhenEmptyOrHeld) {
    const std::string tone = Tone(WavFormat::Pcm16);
    struct Case {
        const char* name;
        std::string sink;
        std::string path;
        bool held;          // a pipeline exists, the file did not render (one refused gets none)
        std::string error;  // what Load says, in one line naming the voice
    };
    const std::string toneName = std::filesystem::path(tone).filename().string();
    const std::string folderName = std::filesystem::path(m_dir.str()).filename().string();
    const Case cases[] = {
        {"never loaded", kSink, "", false, ""},
        {"missing file", kSink, m_dir.str() + "/absent.wav", false,
         "The voice 'absent.wav' cannot be read."},
        {"folder", kSink, m_dir.str(), false, "The voice '" + folderName + "' cannot be read."},
        {"no such sink", "no-such-sink-element", tone, false,
         "The voice '" + toneName + "' cannot be played: a part of the sound system is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOwner owner;
        CVoicePlayer player(c.sink);
        std::string error;
        if (!c.path.empty()) {
            const VoiceLoadResult loaded = player.Load(c.path);
            EXPECT_FALSE(loaded);
            error = English(loaded.error);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(player.IsLoaded());
        EXPECT_EQ(player.GetInstance() != 0, c.held);
        player.SetNotifyOwner(&owner);
        player.Run();
        player.Stop();
        std::this_thread::sleep_for(200ms);  // longer than the tone would play
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(owner.Posts().empty());
        player.Unload();
        player.Unload();
        EXPECT_EQ(player.GetInstance(), 0u);
        EXPECT_FALSE(player.TakeEnd(0));
    }
}

TEST_F(VoicePlayerTest, DamagedFileIsHeldOrEndsWithAnEventNeverHangs) {
    // Our own writer's files: their header fields lie at the offsets patched below.
    const auto good = MakeToneWav(WavFormat::Pcm16, 0.1, {440.0});
    const auto goodIma = MakeToneWav(WavFormat::ImaAdpcm, 0.1, {440.0});
    auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::vector<std::uint8_t> v) {
        std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty file", {}},
        {"not a WAV", std::vector<std::uint8_t>(3000, 0x5A)},
        {"header cut short", {good.begin(), good.begin() + 20}},
        {"data cut short", {good.begin(), good.begin() + 60}},
        {"unknown format tag", patched(good, 20, {0x77, 0x77})},
        {"no channels", patched(good, 22, {0, 0})},
        {"zero sample rate", patched(good, 24, {0, 0, 0, 0})},
        {"ADPCM with block size 0", patched(goodIma, 32, {0, 0})},
        {"data size beyond the file", patched(good, 40, {0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        RecordingOwner owner;
        CVoicePlayer player(kSink);
        const bool loaded = player.Load(Write("damaged.wav", bytes)).loaded;
        EXPECT_EQ(player.IsLoaded(), loaded);
        if (loaded) {
            player.SetNotifyOwner(&owner);
            player.Run();
            // Finished or Failed, and never a hang.
            EXPECT_TRUE(WaitForEnding(player, owner).has_value());
        }
    }
}

// Only RIFF/WAVE data reaches the pipeline; anything else is refused before
// any parser sees it.
TEST_F(VoicePlayerTest, OnlyWavFilesAreHandedToTheParser) {
    std::vector<std::uint8_t> avi = MakeToneWav(WavFormat::Pcm16, 0.1, {440.0});
    std::copy_n("AVI ", 4, avi.begin() + 8);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"Ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MP3 with a tag", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64}},
        {"RIFF but not WAVE", avi},
        {"shorter than a header", {'R', 'I', 'F', 'F'}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        CVoicePlayer player(kSink);
        const VoiceLoadResult loaded = player.Load(Write("10001.wav", bytes));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(English(loaded.error), "The voice '10001.wav' is not a WAV file.");
    }
    CVoicePlayer player(kSink);
    const VoiceLoadResult absent = player.Load(m_dir.str() + "/absent.wav");
    EXPECT_FALSE(absent);
    EXPECT_EQ(English(absent.error), "The voice 'absent.wav' cannot be read.");
    const VoiceLoadResult tone = player.Load(Tone(WavFormat::Pcm16));
    EXPECT_TRUE(tone);
    EXPECT_FALSE(tone.error);
    // A failed load keeps nothing of the voice loaded before it.
    EXPECT_FALSE(player.Load(m_dir.str() + "/absent.wav"));
    EXPECT_FALSE(player.IsLoaded());
    EXPECT_EQ(player.Duration(), 0.0);
}

// Voices that GStreamer 1.22's WAV parser misreads play to their end: the
// samples that reach the sink are counted where their times put them, as an
// audio device plays them (audiorate drops what overlaps and fills gaps).
TEST_F(VoicePlayerTest, VoicesTheParserCutsShortPlayToTheirEnd) {
    const std::string raw = m_dir.str() + "/played.raw";
    const std::string sink =
        "audiorate ! audioconvert ! audio/x-raw,format=S16LE,channels=1 ! filesink location=" + raw;
    auto withChunkSize = [](std::vector<std::uint8_t> b, std::size_t dataSize) {
        b.resize(44 + dataSize);
        const auto riff = Le(static_cast<std::uint32_t>(b.size() - 8), 4);
        const auto data = Le(static_cast<std::uint32_t>(dataSize), 4);
        std::copy(riff.begin(), riff.end(), b.begin() + 4);
        std::copy(data.begin(), data.end(), b.begin() + 40);
        return b;
    };
    // 8-bit PCM, 2205 samples, odd: the well-formed file ends in a pad byte.
    auto odd = withChunkSize(MakeToneWav(WavFormat::Pcm8, 0.1, {440.0}), 2205);
    odd.push_back(0);
    // MS ADPCM, 512-byte blocks of 1012 samples, the last one cut to 100
    // bytes (186 samples after its 7-byte header and 2 header samples).
    const auto ms = MakeToneWav(WavFormat::MsAdpcm, 0.3, {440.0});
    const std::size_t msData = ms.size() - 90;  // fmt 50 and fact chunks
    ASSERT_EQ(msData % 512, 0u);
    std::vector<std::uint8_t> cut(ms.begin(), ms.end() - 512 + 100);
    for (auto [at, v] : {std::pair<std::size_t, std::uint32_t>{4, cut.size() - 8},
                         {86, msData - 512 + 100}}) {
        const auto b = Le(v, 4);
        std::copy(b.begin(), b.end(), cut.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const std::size_t msSamples = (msData / 512 - 1) * 1012 + (100 - 7) * 2 + 2;
    // ADPCM as ffmpeg writes it: 1024-byte blocks at 22050 Hz, and its default
    // bit rate's 16000 bytes/s for an average byte rate that the blocks put at
    // about 11090. The parser times ADPCM by a byte rate of its own reckoning
    // whatever the header says, so libsndfile's files, whose rate is right, are
    // cut as well.
    auto withByteRate = [](std::vector<std::uint8_t> b, std::uint32_t rate) {
        const auto v = Le(rate, 4);
        std::copy(v.begin(), v.end(), b.begin() + 28);
        return b;
    };
    constexpr std::size_t kFfmpegSamples = 57109;  // 2.59 s at 22050 Hz
    const auto ffmpegMs =
        withByteRate(MakeToneWav(WavFormat::MsAdpcm, 2.59, {440.0}, 22050, 1024), 16000);
    const auto ffmpegIma =
        withByteRate(MakeToneWav(WavFormat::ImaAdpcm, 2.59, {440.0}, 22050, 1024), 16000);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t atLeast, atMost;  // samples
    } cases[] = {
        {"odd data with its pad byte at the end", odd, 2205, 2205},
        {"odd data without a pad byte", withChunkSize(odd, 2205), 2205, 2205},
        {"MS ADPCM with a short last block", cut, msSamples, msSamples + 1012},
        {"MS ADPCM with ffmpeg's byte rate", ffmpegMs, kFfmpegSamples, kFfmpegSamples + 2036},
        {"IMA ADPCM with ffmpeg's byte rate", ffmpegIma, kFfmpegSamples, kFfmpegSamples + 2041},
        {"libsndfile's MS ADPCM", ReadTone(WavFormat::MsAdpcm, 1.0, 22050), 22050, 22050 + 1012},
        {"libsndfile's IMA ADPCM", ReadTone(WavFormat::ImaAdpcm, 1.0, 22050), 22050, 22050 + 1017},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(raw);
        RecordingOwner owner;
        CVoicePlayer player(sink);
        ASSERT_TRUE(player.Load(Write("voice.wav", c.bytes)));
        player.SetNotifyOwner(&owner);
        player.Run();
        ASSERT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
        player.Unload();
        const std::size_t played = std::filesystem::file_size(raw) / 2;
        EXPECT_GE(played, c.atLeast);
        EXPECT_LE(played, c.atMost);
    }
}

// What this process writes to standard error while it lives.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::string& file) : m_file(file) {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        std::FILE* f = std::fopen(file.c_str(), "w");
        dup2(fileno(f), STDERR_FILENO);
        std::fclose(f);
    }
    ~CapturedStderr() { Restore(); }
    std::string Text() {
        Restore();
        std::ifstream in(m_file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }
    std::string m_file;
    int m_saved = -1;
};

// What the user can do is told by GStreamer's error domain and code and by
// the sink that posted the error, never by GStreamer's words, which follow.
TEST(OutputFailure, GStreamerErrorsAreToldByDomainCodeAndSink) {
    const struct {
        GQuark domain;
        int code;
        const char* sink;
        OutputFailure failure;
        MessageId id;
    } cases[] = {
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY, "alsasink", OutputFailure::Busy,
         MessageId::OutputDeviceBusy},
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY, "pulsesink", OutputFailure::Busy,
         MessageId::OutputDeviceBusy},
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_FAILED, "pulsesink", OutputFailure::NoSoundServer,
         MessageId::OutputNoSoundServer},
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_WRITE, "pipewiresink",
         OutputFailure::NoSoundServer, MessageId::OutputNoSoundServer},
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_WRITE, "alsasink", OutputFailure::NoDevice,
         MessageId::OutputNoDevice},
        {GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND, "", OutputFailure::NoDevice,
         MessageId::OutputNoDevice},
        // Another domain's code of the same number is no busy device.
        {GST_CORE_ERROR, GST_RESOURCE_ERROR_BUSY, "alsasink", OutputFailure::NoDevice,
         MessageId::OutputNoDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sink) + " " + std::to_string(c.code));
        const OutputFailure failure =
            ClassifyGstOutputError(g_quark_to_string(c.domain), c.code, c.sink);
        EXPECT_EQ(failure, c.failure);
        const CMessage message = OutputFailureMessage(failure, "Failed to connect: refused");
        EXPECT_EQ(message.id, c.id);
        ASSERT_EQ(message.args.size(), 1u);
        EXPECT_EQ(message.args[0].text, "Failed to connect: refused.");
    }
    // Words that end in a mark of their own get no full stop after it.
    EXPECT_EQ(OutputFailureMessage(OutputFailure::NoDevice, "No device!").args[0].text,
              "No device!");
    EXPECT_EQ(English(OutputFailureMessage(OutputFailure::NoSoundServer, "Connection refused.")),
              "no sound server is running (PulseAudio or PipeWire); start one and try again. The "
              "sound system said: Connection refused.");
}

// With no sound server and no device the automatic sink would fall back to a
// silent one and play on: Load says so instead, once, in GStreamer's words,
// and the probing of the outputs writes nothing on standard error. Where an
// output answers, it is chosen and plays.
TEST_F(VoicePlayerTest, NoSoundOutputIsToldInsteadOfPlayingSilently) {
    const std::string tone = Tone(WavFormat::Pcm16);
    const test::NoSoundOutput none;
    const std::string prefix = "No sound output was found, so the voice cannot be heard: ";
    // The automatic sink tries PulseAudio's first where its plugin is there
    // (by its rank): with no server, that is what the player hears of.
    const bool pulseFirst = [] {
        if (!CVoicePlayer::WaitUntilReady()) {
            return false;
        }
        GList* sinks = gst_element_factory_list_get_elements(
            GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO,
            GST_RANK_MARGINAL);
        sinks = g_list_sort(sinks, gst_plugin_feature_rank_compare_func);
        const bool first = sinks != nullptr && std::string(gst_plugin_feature_get_name(
                                                   GST_PLUGIN_FEATURE(sinks->data))) == "pulsesink";
        gst_plugin_feature_list_free(sinks);
        return first;
    }();
    struct Case {
        const char* what;
        std::string sink;
        bool server = false;  // the sound server's own sink, which finds no server
    } cases[] = {
        {"the automatic sink", "", pulseFirst},
        {"an automatic sink inside a fragment", "audioconvert ! autoaudiosink", pulseFirst},
        {"a device that cannot be opened", "pulsesink server=unix:" + m_dir.str() + "/no-server",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ScopedSoundEnv env(none.Environment());
        RecordingOwner owner;
        CVoicePlayer player(c.sink);
        CapturedStderr err(m_dir.str() + "/stderr");
        const VoiceLoadResult loaded = player.Load(tone);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(err.Text(), "");
        const std::string said = English(loaded.error);
        EXPECT_EQ(said.substr(0, prefix.size()), prefix);
        // Our sentence first, by GStreamer's error domain and code, then its words.
        ASSERT_TRUE(loaded.error && loaded.error->args.size() == 1 &&
                    loaded.error->args[0].kind == CMessageArg::Kind::Nested);
        const CMessage& cause = loaded.error->args[0].nested.front();
        if (c.server) {
            EXPECT_EQ(cause.id, MessageId::OutputNoSoundServer) << said;
        }
        if (cause.id != MessageId::OutputNoDeviceAnswered) {
            ASSERT_EQ(cause.args.size(), 1u) << said;
            EXPECT_GT(cause.args[0].text.size(), 1u) << "GStreamer's words";
            EXPECT_TRUE(said.ends_with('.')) << said;
        }
        EXPECT_FALSE(player.IsLoaded());
        player.SetNotifyOwner(&owner);
        player.Run();
        std::this_thread::sleep_for(200ms);  // longer than the tone would play
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(owner.Posts().empty());
    }

    const test::PrivatePulse pulse;
    if (pulse.Server().empty()) {
        GTEST_SKIP() << "no real output to choose: " << pulse.WhyNot();
    }
    const test::ScopedSoundEnv env(pulse.Environment());
    RecordingOwner owner;
    CVoicePlayer player;
    CapturedStderr err(m_dir.str() + "/stderr");
    const VoiceLoadResult loaded = player.Load(tone);
    ASSERT_TRUE(loaded) << English(loaded.error);
    EXPECT_EQ(err.Text(), "");
    player.SetNotifyOwner(&owner);
    player.Run();
    EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
}

TEST_F(VoicePlayerTest, StopSilencesAtOnceRewindsAndStaysLoaded) {
    RecordingOwner owner;
    CVoicePlayer player(kSink);
    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm8, 5.0, 8000)));
    player.SetNotifyOwner(&owner);
    player.Run();
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (player.GetPosition() < 0.05 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_GE(player.GetPosition(), 0.05);

    player.Stop();
    // A Stop that waited for the end of the 5 s file would have queued its end.
    EXPECT_FALSE(player.TakeEnd(player.GetInstance()));
    EXPECT_TRUE(player.IsLoaded());
    EXPECT_FALSE(player.IsPlaying());
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(player.GetPosition(), 0.05);  // rewound, and not moving on
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(owner.Posts().empty());
}

TEST_F(VoicePlayerTest, StopAfterTheEndRewindsForAnotherRun) {
    RecordingOwner owner;
    CVoicePlayer player(kSink);
    ASSERT_TRUE(player.Load(Tone(WavFormat::ImaAdpcm)));
    player.SetNotifyOwner(&owner);
    player.Run();
    ASSERT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
    player.Stop();
    EXPECT_TRUE(player.IsLoaded());
    player.Run();
    EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
}

TEST_F(VoicePlayerTest, ErrorDuringPlaybackIsAnEndingEvent) {
    // A sink that fails after a few buffers stands in for a device that fails.
    RecordingOwner owner;
    CVoicePlayer player("identity error-after=3 ! fakesink sync=true");
    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm16, 1.0)));
    player.SetNotifyOwner(&owner);
    player.Run();
    EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Failed);
}

TEST_F(VoicePlayerTest, NotificationOfAReleasedPipelineIsStale) {
    RecordingOwner owner;
    CVoicePlayer player(kSink);
    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm16)));
    player.SetNotifyOwner(&owner);
    player.Run();
    const std::uintptr_t first = player.GetInstance();
    ASSERT_TRUE(owner.WaitForPost(first));
    player.Unload();  // its end-of-stream event is still unread

    EXPECT_FALSE(player.TakeEnd(first));
    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm16)));
    EXPECT_NE(player.GetInstance(), first);
    EXPECT_FALSE(player.TakeEnd(first));
}

TEST_F(VoicePlayerTest, LoadWhilePlayingReleasesTheOldPipeline) {
    RecordingOwner owner;
    CVoicePlayer player(kSink);
    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm16)));
    player.SetNotifyOwner(&owner);
    player.Run();
    const std::uintptr_t first = player.GetInstance();

    ASSERT_TRUE(player.Load(Tone(WavFormat::Pcm16, 0.3)));
    const std::size_t postsBefore = owner.Posts().size();
    player.SetNotifyOwner(&owner);
    player.Run();
    // The first tone would have ended well within the second one.
    EXPECT_EQ(WaitForEnding(player, owner), PlaybackEnd::Finished);
    const auto posts = owner.Posts();
    EXPECT_EQ(
        std::count(posts.begin() + static_cast<std::ptrdiff_t>(postsBefore), posts.end(), first),
        0);
}

TEST_F(VoicePlayerTest, NoCallReachesTheOwnerAfterUnloadOrDestruction) {
    const std::string tone = Tone(WavFormat::Pcm16, 0.05);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        RecordingOwner owner;
        auto player = std::make_unique<CVoicePlayer>(kSink);
        ASSERT_TRUE(player->Load(tone));
        player->SetNotifyOwner(&owner);
        player->Run();
        // Release at different moments, around the end of the stream.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * i));
        if (i % 2 == 0) {
            player->Unload();
        } else {
            player.reset();
        }
        owner.Close();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(owner.LateCalls(), 0);
    }
}

}  // namespace
}  // namespace jibeloom
