// The check and mend of a voice's temporary copy, on the file's bytes: what
// the player needs from it without a pipeline.
#include "voice/WavMend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/WavWriter.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
void Put(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// A mono WAV: 8-bit PCM, or IMA ADPCM in blocks of `blockAlign` bytes; the
// data chunk ends the file, with a pad byte after odd data when `pad` is set.
Bytes Wav(bool ima, std::uint32_t dataSize, bool pad, std::uint16_t blockAlign = 256) {
    Bytes fmt;
    Put(fmt, ima ? 0x11 : 1, 2);     // format tag
    Put(fmt, 1, 2);                  // channels
    Put(fmt, 8000, 4);               // sample rate
    Put(fmt, ima ? 4055 : 8000, 4);  // bytes per second
    Put(fmt, ima ? blockAlign : 1, 2);
    Put(fmt, ima ? 4 : 8, 2);  // bits per sample
    if (ima) {
        Put(fmt, 2, 2);                            // extra bytes
        Put(fmt, (blockAlign - 4u) * 2u + 1u, 2);  // samples per block
    }
    Bytes wav;
    Put(wav, "RIFF");
    Put(wav, 0, 4);
    Put(wav, "WAVE");
    Put(wav, "fmt ");
    Put(wav, static_cast<std::uint32_t>(fmt.size()), 4);
    wav.insert(wav.end(), fmt.begin(), fmt.end());
    Put(wav, "data");
    Put(wav, dataSize, 4);
    for (std::uint32_t i = 0; i < dataSize; ++i) {
        wav.push_back(static_cast<std::uint8_t>(0x80 + i % 7));
    }
    if (pad && (dataSize & 1) != 0) {
        wav.push_back(0);
    }
    const std::uint32_t riff = static_cast<std::uint32_t>(wav.size() - 8);
    for (int i = 0; i < 4; ++i) {
        wav[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    }
    return wav;
}

void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}
Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
           (std::uint32_t{b.at(at + 3)} << 24);
}
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

TEST(WavMend, MendsTheEndingsThatThePlayerMisreadsAndNothingElse) {
    test::TempDir dir;
    // A name beyond ASCII: the file is opened by its UTF-8 name on every platform.
    const fs::path file = dir.path() / fs::path(u8"voix-\u00e9t\u00e9.wav");

    struct Case {
        const char* what;
        Bytes before;
        Bytes after;
    };
    Bytes unpadded = Wav(false, 3, true);
    unpadded.pop_back();
    Bytes unpaddedRiff = unpadded;
    unpaddedRiff[4] = static_cast<std::uint8_t>(unpadded.size() - 8);
    const Case cases[] = {
        {"odd PCM data and its pad byte: the pad byte goes", Wav(false, 3, true), unpaddedRiff},
        {"even PCM data", Wav(false, 4, true), Wav(false, 4, true)},
        {"whole ADPCM blocks", Wav(true, 512, false), Wav(true, 512, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(file, c.before);
        EXPECT_EQ(CheckAndMendWav(Utf8(file)).check, WavCheck::Ok);
        EXPECT_EQ(Read(file), c.after);
    }

    // IMA ADPCM cut short in its last block: completed with zero codes.
    const Bytes cut = Wav(true, 256 + 100, false);
    Write(file, cut);
    EXPECT_EQ(CheckAndMendWav(Utf8(file)).check, WavCheck::Ok);
    const Bytes mended = Read(file);
    const std::size_t dataStart = cut.size() - 356;
    ASSERT_EQ(mended.size(), dataStart + 512);
    EXPECT_EQ(Le32(mended, 4), mended.size() - 8);
    EXPECT_EQ(Le32(mended, dataStart - 4), 512u);
    // Nothing else changes: the format before the data's size, the data that was there.
    EXPECT_TRUE(std::equal(cut.begin() + 8, cut.begin() + static_cast<long>(dataStart - 4),
                           mended.begin() + 8));
    EXPECT_TRUE(std::equal(cut.begin() + static_cast<long>(dataStart), cut.end(),
                           mended.begin() + static_cast<long>(dataStart)));
    EXPECT_TRUE(std::all_of(mended.begin() + static_cast<long>(dataStart + 356), mended.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

// The last block of an MS ADPCM voice cut short, its codes all the loudest
// (0x88: the delta triples at each one): completing it must neither overflow
// nor leave the block's size. A block size that no count of samples per
// block matches is refused, and the file left as it is.
TEST(WavMend, CompletesAnMsAdpcmBlockOfLoudCodesAndRefusesADamagedOne) {
    test::TempDir dir;
    const fs::path file = dir.path() / "v.wav";
    const Bytes ms = MakeToneWav(WavFormat::MsAdpcm, 0.1, {440.0});
    struct Case {
        const char* what;
        std::uint16_t blockAlign;
        std::uint16_t samplesPerBlock;
        WavCheck result;
    } cases[] = {
        {"a block of 512 bytes", 512, 1012, WavCheck::Ok},
        {"a block of 61662 bytes", 61662, 1012, WavCheck::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The format chunk of the writer's file, then one block's first 512 bytes.
        Bytes cut(ms.begin(), ms.begin() + 90);
        cut[32] = static_cast<std::uint8_t>(c.blockAlign);
        cut[33] = static_cast<std::uint8_t>(c.blockAlign >> 8);
        cut[38] = static_cast<std::uint8_t>(c.samplesPerBlock);
        cut[39] = static_cast<std::uint8_t>(c.samplesPerBlock >> 8);
        const std::size_t have = c.blockAlign == 512 ? 300 : 512;
        const Bytes block = {0, 16, 0, 0x00, 0x40, 0x00, 0x40};  // predictor 0, delta 16
        cut.insert(cut.end(), block.begin(), block.end());
        cut.resize(90 + have, 0x88);
        for (auto [at, v] : {std::pair<std::size_t, std::uint32_t>{4, cut.size() - 8},
                             {86, static_cast<std::uint32_t>(have)}}) {
            for (int i = 0; i < 4; ++i) {
                cut[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        }
        ASSERT_EQ(std::string(cut.begin() + 82, cut.begin() + 86), "data");
        Write(file, cut);
        const WavMendResult mended = CheckAndMendWav(Utf8(file));
        EXPECT_EQ(mended.check, c.result);
        const Bytes after = Read(file);
        if (c.result == WavCheck::Damaged) {
            EXPECT_EQ(mended.damaged, WavField::SamplesPerBlock);
            EXPECT_EQ(after, cut);
            continue;
        }
        ASSERT_EQ(after.size(), 90u + 512u);
        EXPECT_EQ(Le32(after, 86), 512u);
        EXPECT_TRUE(std::equal(cut.begin() + 8, cut.begin() + 82, after.begin() + 8));
        EXPECT_TRUE(std::equal(cut.begin() + 90, cut.end(), after.begin() + 90));
    }
}

TEST(WavMend, TellsWhatIsNoWaveFileOrCannotBeRead) {
    test::TempDir dir;
    struct Case {
        const char* what;
        Bytes bytes;
        WavCheck result;
    };
    Bytes rifx = Wav(false, 4, false);
    rifx[8] = 'X';
    Bytes headerOnly = Wav(false, 0, false);
    headerOnly.resize(12);
    const Case cases[] = {
        {"empty", {}, WavCheck::NotWave},
        {"shorter than a header", {'R', 'I', 'F', 'F', 0, 0}, WavCheck::NotWave},
        {"not WAVE", rifx, WavCheck::NotWave},
        {"a header only", headerOnly, WavCheck::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(dir.path() / "v.wav", c.bytes);
        EXPECT_EQ(CheckAndMendWav(Utf8(dir.path() / "v.wav")).check, c.result);
        EXPECT_EQ(Read(dir.path() / "v.wav"), c.bytes);
    }
    EXPECT_EQ(CheckAndMendWav(Utf8(dir.path() / "missing.wav")).check, WavCheck::Unreadable);
    fs::create_directory(dir.path() / "folder.wav");
    EXPECT_EQ(CheckAndMendWav(Utf8(dir.path() / "folder.wav")).check, WavCheck::Unreadable);
}

}  // namespace
}  // namespace jibeloom
