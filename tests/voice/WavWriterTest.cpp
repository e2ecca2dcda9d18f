// The tones must decode to what they claim: a decoder accepts almost any
// ADPCM bytes, so a wrong nibble order or block header would only show as noise.
#include "voice/WavWriter.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace jibeloom {
namespace {

// Decodes a file with GStreamer into 16-bit mono samples; empty on failure.
std::vector<std::int16_t> Decode(const std::string& path, const std::string& rawPath) {
    gst_init(nullptr, nullptr);
    // The caps fix the sample format and fold to mono but leave the rate alone, so the number of
    // decoded samples still reflects the rate in the file's header.
    GstElement* pipeline = gst_parse_launch(
        "filesrc name=src ! decodebin ! audioconvert ! audio/x-raw,format=S16LE,channels=1 ! "
        "filesink name=out",
        nullptr);
    if (pipeline == nullptr) {
        return {};
    }
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(src, "location", path.c_str(), nullptr);
    g_object_set(out, "location", rawPath.c_str(), nullptr);
    // The lookup by name returned new references; the pipeline keeps its own to both elements.
    gst_object_unref(src);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* msg = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // No message within ten seconds counts as a failure, just like an error on the bus.
    const bool ok = msg != nullptr && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
    if (msg != nullptr) {
        gst_message_unref(msg);
    }
    gst_object_unref(bus);
    // GStreamer needs the NULL state before the last reference goes; it also closes the sink's
    // file, so the read below sees all of it.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!ok) {
        return {};
    }
    std::ifstream in(rawPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Must match the tone the test asks of MakeToneWav in frequencies, level and phase, since the
// comparison goes sample by sample.
std::vector<double> Reference(std::size_t count, int rate) {
    std::vector<double> v(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Each sine peaks at 0.4 of full scale, so the sum stays within 0.8 * 32767, about 26214,
        // and cannot clip.
        v[i] = 0.4 * 32767 * (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 1250 * t));
    }
    return v;
}

// Needs at least as many decoded samples as reference ones; samples past the reference's end are
// ignored.
double SignalToNoiseDb(const std::vector<double>& ref, const std::vector<std::int16_t>& got) {
    double signal = 0;
    double noise = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        signal += ref[i] * ref[i];
        noise += (ref[i] - got[i]) * (ref[i] - got[i]);
    }
    // The floor keeps an exact match from dividing by zero.
    return 10 * std::log10(signal / std::max(noise, 1e-9));
}

TEST(WavWriter, EveryFormatDecodesToTheTone) {
    struct Case {
        WavFormat fmt;
        int rate;
        double minSnrDb;
        std::size_t maxPadding;  // samples beyond the tone: ADPCM fills its last block
        // A wrong nibble order or block header still decodes, to noise near 0 dB.
    };
    const Case cases[] = {
        {WavFormat::Pcm8, 22050, 35, 1},        {WavFormat::Pcm16, 22050, 80, 0},
        {WavFormat::ImaAdpcm, 22050, 15, 1017}, {WavFormat::ImaAdpcm, 11025, 15, 505},
        {WavFormat::MsAdpcm, 22050, 30, 1012},  {WavFormat::MsAdpcm, 44100, 30, 2036},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fmt) << " at " << c.rate);
        const std::string path = dir.str() + "/tone.wav";
        ASSERT_TRUE(WriteWavFile(path, MakeToneWav(c.fmt, 0.1, {440, 1250}, c.rate)));
        const auto got = Decode(path, dir.str() + "/tone.raw");
        // A tenth of a second, rounded down: 2205 samples at 22050 Hz, 1102 at 11025 Hz.
        const std::size_t count = static_cast<std::size_t>(c.rate / 10);
        // Stops the test on a short or failed decode, because the comparison below indexes by the
        // reference's length.
        ASSERT_GE(got.size(), count);
        EXPECT_LE(got.size(), count + c.maxPadding);
        EXPECT_GT(SignalToNoiseDb(Reference(count, c.rate), got), c.minSnrDb);
    }
}

TEST(WavWriter, EmptyToneIsAValidFileAndWriteFailsOnABadPath) {
    const auto bytes = MakeToneWav(WavFormat::ImaAdpcm, 0, {440});
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // RIFF sizes are little-endian and leave out the first eight bytes, the tag and the size
    // itself.
    const std::uint32_t riff = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
    EXPECT_EQ(riff, bytes.size() - 8);

    test::TempDir dir;
    EXPECT_FALSE(WriteWavFile(dir.str() + "/no/such/folder/x.wav", bytes));
}

}  // namespace
}  // namespace jibeloom
