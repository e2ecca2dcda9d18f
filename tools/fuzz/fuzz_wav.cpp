// Reads arbitrary bytes as a voice the way both players do: the header reader
// in memory (the Windows player) and through positioned reads (the mender),
// the format the Windows player hands its codecs, then the mender on a file.
// Holds the results to what the players rely on:
// - both reads agree, field by field;
// - a header that passes holds no 0 that a decoder divides by, and ADPCM's
//   samples per block match its block size;
// - the codecs' format is 18 bytes and exactly the extra bytes it counts;
// - the mender refuses exactly what the reader refuses and leaves it as it
//   is; what it mends still reads the same, ADPCM data that ends the file
//   ends in a whole block, and a second mend changes nothing.
//
// Seeds, written into the first corpus folder when it is empty: valid voices
// of every format the game's voices come in, their endings that the mender
// mends, and the damaged headers of the tests.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/DamagedWav.h"
#include "fixtures/WavWriter.h"
#include "tools/fuzz/SeedCorpus.h"
#include "voice/WavHeader.h"
#include "voice/WavMend.h"

namespace {

namespace fs = std::filesystem;
using namespace jibeloom;
using Bytes = std::vector<std::uint8_t>;

std::string g_folder;
std::string g_file;

[[noreturn]] void Violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) {
        Violated(what);
    }
}

void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void WriteSeeds(const fs::path& folder) {
    int n = 0;
    auto seed = [&](const Bytes& bytes) {
        WriteBytes(folder / ("seed-" + std::to_string(n++)), bytes.data(), bytes.size());
    };
    for (WavFormat format :
         {WavFormat::Pcm8, WavFormat::Pcm16, WavFormat::ImaAdpcm, WavFormat::MsAdpcm}) {
        seed(MakeToneWav(format, 0.02, {440.0}, 8000, 64));
    }
    // ADPCM whose last block is cut short, and odd 8-bit data with its pad byte.
    for (WavFormat format : {WavFormat::ImaAdpcm, WavFormat::MsAdpcm}) {
        Bytes cut = MakeToneWav(format, 0.02, {440.0}, 8000, 64);
        const char tag[] = "data";
        const std::size_t dataSizeAt =
            static_cast<std::size_t>(std::search(cut.begin(), cut.end(), tag, tag + 4) -
                                     cut.begin()) +
            4;
        const std::size_t dataSize = cut.size() - dataSizeAt - 4;
        cut.resize(cut.size() - 40);
        Put32(cut, 4, static_cast<std::uint32_t>(cut.size() - 8));
        Put32(cut, dataSizeAt, static_cast<std::uint32_t>(dataSize - 40));
        seed(cut);
    }
    Bytes odd = MakeToneWav(WavFormat::Pcm8, 0.0, {}, 8000);
    odd.insert(odd.end(), {0x80, 0x81, 0x82, 0});
    Put32(odd, 4, static_cast<std::uint32_t>(odd.size() - 8));
    Put32(odd, odd.size() - 8, 3);
    seed(odd);
    for (const DamagedWav& damaged : DamagedWavHeaders()) {
        seed(damaged.bytes);
    }
}

bool SameHeader(const WavHeaderResult& a, const WavHeaderResult& b) {
    const WavHeader& x = a.header;
    const WavHeader& y = b.header;
    return a.status == b.status && (a.status != WavRead::Damaged || a.damaged == b.damaged) &&
           (a.status != WavRead::Ok ||
            (x.format == y.format && x.samplesPerBlock == y.samplesPerBlock &&
             x.coefficients == y.coefficients && x.dataStart == y.dataStart &&
             x.dataSize == y.dataSize));
}

void CheckPassed(const WavHeader& h) {
    Check(h.channels != 0 && h.sampleRate != 0 && h.byteRate != 0 && h.blockAlign != 0,
          "a field a decoder divides by is 0");
    Check(h.format.size() >= 16, "a format shorter than its fields");
    if (h.tag == kWavTagMsAdpcm || h.tag == kWavTagImaAdpcm) {
        const bool ms = h.tag == kWavTagMsAdpcm;
        const unsigned head = ms ? 7u : 4u;
        Check(h.channels <= 2 && h.blockAlign >= head * h.channels + 2, "an ADPCM block too small");
        Check(h.samplesPerBlock ==
                  (h.blockAlign - head * h.channels) * 2u / h.channels + (ms ? 2u : 1u),
              "samples per block that the block size does not hold");
        Check(ms || (h.blockAlign - head * h.channels) % (4u * h.channels) == 0,
              "an IMA ADPCM block that ends in part of a word");
        Check(!ms || h.coefficients.size() >= 7, "MS ADPCM without its predictor table");
    }
    const std::vector<unsigned char> wfx = WaveFormatExBytes(h);
    Check(wfx.size() >= 18 && wfx.size() == 18u + (wfx[16] | (wfx[17] << 8)),
          "the codecs' format counts other extra bytes than it has");
    Check(std::memcmp(wfx.data(), h.format.data(), 16) == 0, "the codecs' format differs");
    if (h.tag != kWavTagPcm && h.format.size() >= 18) {
        Check(std::equal(wfx.begin() + 18, wfx.end(), h.format.begin() + 18),
              "the codecs' extra bytes are not the file's");
    }
}

}  // namespace

// The libraries are built with the sanitizers' checks recoverable: a report
// of undefined behaviour in the mender must end the run like any other.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* base = getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/jibeloom-fuzz.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = folder;
    g_file = folder + "/voice.wav";
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    });
    fuzz::SeedFirstEmptyCorpus(*argc, *argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    const WavHeaderResult inMemory = ReadWavHeader(input);
    const WavHeaderResult positioned =
        ReadWavHeader(size, [&input](std::uint64_t at, void* out, std::size_t n) {
            if (at > input.size() || n > input.size() - at) {
                return false;
            }
            std::memcpy(out, input.data() + at, n);
            return true;
        });
    Check(SameHeader(inMemory, positioned), "the two reads differ");
    Check(inMemory.status != WavRead::Unreadable, "bytes in memory could not be read");
    if (inMemory.status == WavRead::Ok) {
        CheckPassed(inMemory.header);
    }

    WriteBytes(g_file, data, size);
    const WavMendResult mended = CheckAndMendWav(g_file);
    const Bytes after = ReadBytes(g_file);
    switch (inMemory.status) {
        case WavRead::NotWave:
        case WavRead::Unreadable:
            Check(mended.check == WavCheck::NotWave, "no WAV file was taken for one");
            Check(after == input, "a file that is no WAV file was changed");
            return 0;
        case WavRead::Damaged:
            Check(mended.check == WavCheck::Damaged && mended.damaged == inMemory.damaged,
                  "the mender refused otherwise than the reader");
            Check(after == input, "a damaged file was changed");
            return 0;
        case WavRead::Ok:
            break;
    }
    Check(mended.check == WavCheck::Ok, "the mender refused a header the reader passed");
    const WavHeaderResult reread = ReadWavHeader(after);
    Check(reread.status == WavRead::Ok && reread.header.format == inMemory.header.format,
          "the mended file reads otherwise");
    const WavHeader& h = reread.header;
    const bool adpcm = h.tag == kWavTagMsAdpcm || h.tag == kWavTagImaAdpcm;
    if (adpcm && after != input && h.dataStart && *h.dataStart + h.dataSize == after.size()) {
        Check(h.dataSize % h.blockAlign == 0, "mended ADPCM data ends in part of a block");
    }
    Check(CheckAndMendWav(g_file).check == WavCheck::Ok && ReadBytes(g_file) == after,
          "a second mend changed the file");
    return 0;
}
