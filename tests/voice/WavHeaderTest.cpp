// The WAV header reader that both players and the mender read voices through:
// what it reads from a well-formed voice, and which field it names in a
// damaged one, before any decoder sees it.
#include "voice/WavHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/DamagedWav.h"
#include "fixtures/WavWriter.h"
#include "support/EnglishText.h"

namespace jibeloom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The same bytes through the positioned reads the mender makes.
WavHeaderResult ReadThroughReader(const Bytes& bytes) {
    return ReadWavHeader(bytes.size(), [&bytes](std::uint64_t at, void* out, std::size_t n) {
        if (at > bytes.size() || n > bytes.size() - at) {
            return false;
        }
        std::memcpy(out, bytes.data() + at, n);
        return true;
    });
}

TEST(WavHeader, ReadsEveryFormatOfTheGamesVoices) {
    struct Case {
        WavFormat format;
        std::uint16_t tag, blockAlign, bits, samplesPerBlock;
        std::size_t coefficients, formatBytes;
    } cases[] = {
        {WavFormat::Pcm8, kWavTagPcm, 1, 8, 0, 0, 16},
        {WavFormat::Pcm16, kWavTagPcm, 2, 16, 0, 0, 16},
        {WavFormat::ImaAdpcm, kWavTagImaAdpcm, 512, 4, 1017, 0, 20},
        {WavFormat::MsAdpcm, kWavTagMsAdpcm, 512, 4, 1012, 7, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const Bytes bytes = MakeToneWav(c.format, 0.1, {440.0});
        for (const WavHeaderResult& read : {ReadWavHeader(bytes), ReadThroughReader(bytes)}) {
            ASSERT_EQ(read.status, WavRead::Ok) << English(WavFieldMessage(read.damaged));
            const WavHeader& h = read.header;
            EXPECT_EQ(h.tag, c.tag);
            EXPECT_EQ(h.channels, 1);
            EXPECT_EQ(h.sampleRate, 22050u);
            EXPECT_EQ(h.blockAlign, c.blockAlign);
            EXPECT_EQ(h.bitsPerSample, c.bits);
            EXPECT_EQ(h.samplesPerBlock, c.samplesPerBlock);
            EXPECT_EQ(h.coefficients.size(), c.coefficients);
            EXPECT_EQ(h.format.size(), c.formatBytes);
            ASSERT_TRUE(h.dataStart);
            // The data chunk ends the file (after its pad byte, if any).
            EXPECT_EQ(*h.dataStart + h.dataSize + (h.dataSize & 1), bytes.size());
            // As the system's codecs take it: the size field counts what follows 18 bytes.
            const std::vector<unsigned char> wfx = WaveFormatExBytes(h);
            ASSERT_GE(wfx.size(), 18u);
            EXPECT_EQ(wfx.size(), 18u + (wfx[16] | (wfx[17] << 8)));
            EXPECT_EQ(wfx.size(), c.formatBytes < 18 ? 18u : c.formatBytes);
        }
    }
}

TEST(WavHeader, NamesTheDamagedFieldOfEachVoice) {
    for (const DamagedWav& c : DamagedWavHeaders()) {
        SCOPED_TRACE(c.what);
        for (const WavHeaderResult& read : {ReadWavHeader(c.bytes), ReadThroughReader(c.bytes)}) {
            EXPECT_EQ(read.status, WavRead::Damaged);
            EXPECT_EQ(English(WavFieldMessage(read.damaged)), c.field);
        }
    }
}

// As GStreamer's parser takes them, and so both players: the first format
// chunk, then the first data chunk after it.
TEST(WavHeader, TakesTheFirstFormatAndTheDataAfterIt) {
    const Bytes pcm = MakeToneWav(WavFormat::Pcm16, 0.01, {440.0});
    const Bytes fmtChunk(pcm.begin() + 12, pcm.begin() + 36);
    const Bytes dataChunk(pcm.begin() + 36, pcm.end());
    Bytes otherFmt = fmtChunk;
    otherFmt[8 + 2] = 2;  // two channels
    const Bytes stray = {'d', 'a', 't', 'a', 2, 0, 0, 0, 9, 9};
    Bytes file(pcm.begin(), pcm.begin() + 12);
    for (const Bytes* part : std::vector<const Bytes*>{&stray, &fmtChunk, &otherFmt, &dataChunk}) {
        file.insert(file.end(), part->begin(), part->end());
    }
    const WavHeaderResult read = ReadWavHeader(file);
    ASSERT_EQ(read.status, WavRead::Ok);
    EXPECT_EQ(read.header.channels, 1);
    EXPECT_EQ(read.header.dataStart, file.size() - dataChunk.size() + 8);

    // A format chunk that the file's end cuts short, or one that is no format at all.
    Bytes cut(pcm.begin(), pcm.begin() + 30);
    Bytes tiny = pcm;
    tiny[16] = 14;
    for (const Bytes& damaged : {cut, tiny}) {
        EXPECT_EQ(ReadWavHeader(damaged).status, WavRead::Damaged);
        EXPECT_EQ(ReadWavHeader(damaged).damaged, WavField::Format);
    }
}

TEST(WavHeader, TellsWhatIsNoWaveFileOrCannotBeRead) {
    Bytes rifx = MakeToneWav(WavFormat::Pcm8, 0.01, {440.0});
    rifx[8] = 'X';
    for (const Bytes& bytes : {Bytes{}, Bytes{'R', 'I', 'F', 'F', 0, 0}, rifx}) {
        EXPECT_EQ(ReadWavHeader(bytes).status, WavRead::NotWave);
    }
    const Bytes good = MakeToneWav(WavFormat::MsAdpcm, 0.01, {440.0});
    // A read that fails past the RIFF header, as a file that shrank under it.
    const WavHeaderResult read =
        ReadWavHeader(good.size(), [&good](std::uint64_t at, void* out, std::size_t n) {
            if (at >= 12) {
                return false;
            }
            std::memcpy(out, good.data() + at, n);
            return true;
        });
    EXPECT_EQ(read.status, WavRead::Unreadable);
}

}  // namespace
}  // namespace jibeloom
