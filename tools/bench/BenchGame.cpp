// bench_make_game: game folders for the benchmarks that run the program.
//
//   bench_make_game play DIR       DIR/pcm, DIR/ms-adpcm, DIR/ima-adpcm: the
//       sample game's folder whose voice 10000 (the first slot's taunt, which
//       the window selects at start) is a 1 s voice in that format; beside
//       each folder the same voice as DIR/<format>.wav, for a plain player
//   bench_make_game realistic DIR  a game of about 1 GiB shaped like the
//       real one: every listed voice, 40 to 260 KB each, among 6,000
//       textures, models and sounds and 40 worlds of 6 MB, and the subtitle
//       module; written once (a folder already holding it is kept)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>


#include "fixtures/RezWriter.h"
#include "fixtures/WavWriter.h"
#include "tools/sample/SampleGame.h"

namespace {

namespace fs = std::filesystem;
using namespace jibeloom;

bool WriteBytes(const fs::path& path, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool WriteAutoexec(const fs::path& folder) {
    const std::string text = CSampleGame().AutoexecText();
    return WriteBytes(folder / "autoexec.cfg", text.data(), text.size());
}

int Play(const fs::path& dir) {
    const struct {
        const char* name;
        WavFormat format;
    } formats[] = {{"pcm", WavFormat::Pcm16},
                   {"ms-adpcm", WavFormat::MsAdpcm},
                   {"ima-adpcm", WavFormat::ImaAdpcm}};
    for (const auto& f : formats) {
        const fs::path folder = dir / f.name;
        fs::create_directories(folder);
        const std::vector<std::uint8_t> voice = MakeToneWav(f.format, 1.0, {440, 660});
        RezWriter writer;
        const RezWriter::DirId voices = writer.AddDirectory(writer.Root(), "Voice");
        writer.AddResource(voices, "10000", "WAV", voice);
        for (const int id : CSampleGame::ListedVoiceIds()) {
            if (id != 10000) {
                writer.AddResource(voices, std::to_string(id), "WAV",
                                   CSampleGame::VoiceWav(id, 0.05));
            }
        }
        if (!WriteAutoexec(folder) || !writer.WriteFile((folder / "Vantelle2.rez").string()) ||
            !WriteBytes(dir / (std::string(f.name) + ".wav"), voice.data(), voice.size())) {
            std::fprintf(stderr, "bench_make_game: cannot write %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}

// An 8-bit PCM voice of `size` bytes of data, cut from one long tune.
std::vector<std::uint8_t> PcmVoice(const std::vector<std::uint8_t>& tune, std::size_t size) {
    std::vector<std::uint8_t> wav = MakeToneWav(WavFormat::Pcm8, 0.001, {440}, 11025);
    // The header of that short file, its sizes set for the longer data.
    wav.resize(44);
    const auto put = [&wav](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    size &= ~std::size_t{1};  // even, so no pad byte
    put(4, static_cast<std::uint32_t>(36 + size));
    put(40, static_cast<std::uint32_t>(size));
    wav.insert(wav.end(), tune.begin(), tune.begin() + static_cast<std::ptrdiff_t>(size));
    return wav;
}

int Realistic(const fs::path& dir) {
    const fs::path archive = dir / "Vantelle2.rez";
    std::error_code ec;
    if (fs::exists(dir / "complete", ec)) {
        return 0;
    }
    fs::create_directories(dir);
    RezWriter writer;
    const auto filler = [](std::size_t size, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
        }
        return bytes;
    };
    const char* const kinds[][2] = {
        {"Textures", "DTX"}, {"Models", "ABC"}, {"Sounds", "WAV"}, {"Sprites", "SPR"}};
    std::size_t n = 0;
    for (int d = 0; d < 12; ++d) {
        const auto& kind = kinds[d % 4];
        const auto folder =
            writer.AddDirectory(writer.Root(), std::string(kind[0]) + std::to_string(d));
        for (int r = 0; r < 500; ++r, ++n) {
            writer.AddResource(
                folder, "res" + std::to_string(n), kind[1],
                filler(8 * 1024 + (n * 7919) % (60 * 1024), static_cast<std::uint8_t>(n)));
        }
    }
    const auto worlds = writer.AddDirectory(writer.Root(), "Worlds");
    for (int r = 0; r < 40; ++r) {
        writer.AddResource(worlds, "world" + std::to_string(r), "DAT",
                           filler(std::size_t{6} << 20, static_cast<std::uint8_t>(r)));
    }
    const std::vector<std::uint8_t> tuneWav = CSampleGame::VoiceWav(10000, 24.0);
    const std::vector<std::uint8_t> tune(tuneWav.begin() + 44, tuneWav.end());
    const auto voices = writer.AddDirectory(writer.AddDirectory(writer.Root(), "Sound"), "Voice");
    std::size_t v = 0;
    for (const int id : CSampleGame::ListedVoiceIds()) {
        const std::size_t size = 40 * 1024 + (v++ * 104729) % (220 * 1024);
        writer.AddResource(voices, std::to_string(id), "WAV",
                           PcmVoice(tune, std::min(size, tune.size())));
    }
    const auto text = writer.AddDirectory(writer.Root(), "Text");
    writer.AddResource(text, "Dialogue", "DLL", CSampleGame::SubtitleModule());
    if (!WriteAutoexec(dir) || !writer.WriteFile(archive.string()) ||
        !WriteBytes(dir / "complete", "", 0)) {
        std::fprintf(stderr, "bench_make_game: cannot write %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "play") {
        return Play(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "realistic") {
        return Realistic(argv[2]);
    }
    std::fprintf(stderr, "usage: bench_make_game play|realistic DIR\n");
    return 2;
}
