/*
 * Builds a small game folder in memory and writes it out as two files, a console config and a
 * resource archive. Write drives it all: it saves the text from AutoexecText, then gathers voice
 * IDs from the taunts and the voice list, has VoiceWav make a tune for each, and hands these to a
 * RezWriter with filler resources and the subtitle module. The public fields are the settings, so
 * a caller changes them before calling Write. Tunes and filler are computed from IDs and fixed
 * seeds, not from random input.
 */
#include "tools/sample/SampleGame.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>

#include "base/FsPath.h"
#include "config/GamePath.h"
#include "config/TauntSlots.h"
#include "fixtures/RezWriter.h"
#include "fixtures/WavWriter.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {

extern const unsigned char kSampleSubtitleModule[];
extern const std::size_t kSampleSubtitleModule_size;

namespace {

constexpr int kSampleRate = 11025;

// Low byte first, as RIFF fields need: 11025 (0x2B11) in 4 bytes goes out as 11 2B 00 00. `bytes`
// must be at most 4, since a shift by 32 or more is undefined for a 32-bit value.
void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFu));
    }
}

// The samples of a PCM file written by MakeToneWav: the "data" chunk's bytes.
std::vector<unsigned char> DataChunk(const std::vector<std::uint8_t>& wav) {
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE".
    std::size_t pos = 12;
    while (pos + 8 <= wav.size()) {
        const std::uint32_t size = static_cast<std::uint32_t>(wav[pos + 4]) |
                                   static_cast<std::uint32_t>(wav[pos + 5]) << 8 |
                                   static_cast<std::uint32_t>(wav[pos + 6]) << 16 |
                                   static_cast<std::uint32_t>(wav[pos + 7]) << 24;
        const std::size_t begin = pos + 8;
        // A size that runs past the file's end is cut to the bytes present.
        const std::size_t end = std::min(wav.size(), begin + size);
        if (std::equal(wav.begin() + static_cast<std::ptrdiff_t>(pos),
                       wav.begin() + static_cast<std::ptrdiff_t>(pos + 4), "data")) {
            return {wav.begin() + static_cast<std::ptrdiff_t>(begin),
                    wav.begin() + static_cast<std::ptrdiff_t>(end)};
        }
        // Chunks start at even offsets, so an odd-sized one is followed by a pad byte its size
        // leaves out.
        pos = begin + size + (size & 1u);
    }
    return {};
}

// Repeatable noise: the same seed gives the same bytes. The unsigned arithmetic wraps by design,
// and bits 16 to 23 are taken because the low bits of such a generator repeat quickly.
std::vector<std::uint8_t> Filler(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(ToFsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the state is tested, so that an error in the last flush counts too; a failed
    // open also ends up as false.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::vector<unsigned char> CSampleGame::SubtitleModule() {
    return {kSampleSubtitleModule, kSampleSubtitleModule + kSampleSubtitleModule_size};
}

std::vector<int> CSampleGame::ListedVoiceIds() {
    std::vector<int> ids;
    for (const CVoiceListEntry& entry : FillVoiceList(CVoiceLineTable::BuiltIn())) {
        ids.push_back(entry.m_nVoiceId);
    }
    return ids;
}

std::string CSampleGame::AutoexecText() const {
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    line("\"PlayerName\" \"Sample Player\"");
    line("\"MouseSensitivity\" \"3.000000\"");
    line("bind \"F1\" \"say Well played!\"");
    // The slot number indexes both the key table and m_aTaunts, so the two must keep the same
    // order and length.
    for (std::size_t slot = 0; slot < kTauntSlots.size(); ++slot) {
        // Puts a foreign line between the fourth and fifth taunts, so the taunt lines are not one
        // unbroken block.
        if (slot == 4) {
            line("\"GammaLevel\" \"1.000000\"");
        }
        line(std::string(kTauntSlots[slot].key) + " \"" + std::to_string(m_aTaunts[slot]) + "\"");
    }
    line("\"MusicVolume\" \"0.800000\"");
    line("connect_timeout 30");
    return text;
}

std::vector<unsigned char> CSampleGame::VoiceWav(int voiceId, double seconds) {
    // A three-note tune from a pentatonic scale, chosen by the voice ID's digits.
    static constexpr double kScale[] = {261.63, 293.66, 329.63, 392.00, 440.00,
                                        523.25, 587.33, 659.26, 783.99, 880.00};
    // The floor keeps each note audible data even when `seconds` is zero or negative.
    const double noteSeconds = std::max(0.01, seconds / 3.0);
    std::vector<unsigned char> samples;
    int digits = voiceId;
    for (int note = 0; note < 3; ++note) {
        // The last digit picks the first note, and each later note is shifted by three more steps.
        // 12345 gives indexes 5, 4+3=7 and 3+6=9: 523.25, 659.26 and 880 Hz. The ID must not be
        // negative, or the index could be too.
        const double frequency = kScale[(digits % 10 + note * 3) % 10];
        digits /= 10;
        const std::vector<unsigned char> part =
            DataChunk(MakeToneWav(WavFormat::Pcm8, noteSeconds, {frequency}, kSampleRate));
        // Only bare samples are joined, because a header between notes would be played as sound.
        samples.insert(samples.end(), part.begin(), part.end());
    }

    std::vector<unsigned char> wav;
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus samples and pad.
    PutLe(wav, 36 + dataSize + (dataSize & 1u), 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);                // PCM
    PutLe(wav, 1, 2);                // mono
    PutLe(wav, kSampleRate, 4);      // samples per second
    PutLe(wav, kSampleRate, 4);      // bytes per second
    PutLe(wav, 1, 2);                // block align
    PutLe(wav, 8, 2);                // bits per sample
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    // Without the pad byte, unlike the RIFF size above.
    PutLe(wav, dataSize, 4);
    wav.insert(wav.end(), samples.begin(), samples.end());
    if ((dataSize & 1u) != 0) {
        wav.push_back(0x80);  // the chunk's pad byte
    }
    return wav;
}

// Stops at the first failure, so autoexec.cfg stays behind when the archive cannot be written.
// `error` is set only on failure.
bool CSampleGame::Write(const std::string& folder, std::string& error) const {
    const std::string cfgPath = JoinGamePath(folder, "autoexec.cfg");
    if (!WriteBytes(cfgPath, AutoexecText())) {
        error = "cannot write " + cfgPath;
        return false;
    }

    // A set, so a voice that is both listed and a taunt is archived once; the taunts keep it from
    // being empty even when m_aVoiceIds is.
    std::set<int> ids(m_aVoiceIds.begin(), m_aVoiceIds.end());
    ids.insert(m_aTaunts.begin(), m_aTaunts.end());

    RezWriter writer;
    // A fixed time rather than the clock's, so that it does not vary between runs.
    writer.SetTime(0x4A000000u);
    if (m_bOtherDirectories) {
        const RezWriter::DirId interface = writer.AddDirectory(writer.Root(), "Interface");
        writer.AddResource(interface, "mainmenu", "PCX", Filler(2048, 1));
        writer.AddResource(interface, "cursor", "PCX", Filler(512, 2));
        const RezWriter::DirId sounds = writer.AddDirectory(writer.Root(), "Sounds");
        // A WAV outside any "Voice" directory is no voice line.
        writer.AddResource(sounds, "10000", "WAV", VoiceWav(99999, 0.2));
        writer.AddResource(sounds, "explosion", "WAV", VoiceWav(12321, 0.3));
    }
    const RezWriter::DirId voice = writer.AddDirectory(writer.Root(), "Voice");
    for (int id : ids) {
        writer.AddResource(voice, std::to_string(id), "WAV", VoiceWav(id, m_dVoiceSeconds));
    }
    if (m_bSubtitleModule) {
        // Packed as games pack theirs: a resource of type DLL.
        const RezWriter::DirId text = writer.AddDirectory(writer.Root(), "Text");
        const std::vector<unsigned char> module = SubtitleModule();
        // Name and type are given apart; together they must match kSubtitleModuleName.
        writer.AddResource(text, "Dialogue", "DLL", {module.begin(), module.end()});
    }
    if (m_bOtherDirectories) {
        const RezWriter::DirId music = writer.AddDirectory(writer.Root(), "Music");
        writer.AddResource(music, "theme", "OGG", Filler(4096, 3));
        const RezWriter::DirId worlds = writer.AddDirectory(writer.Root(), "Worlds");
        const RezWriter::DirId textures = writer.AddDirectory(worlds, "Textures");
        writer.AddResource(textures, "wall01", "DTX", Filler(1024, 4));
    }
    const std::string rezPath = JoinGamePath(folder, "Vantelle2.rez");
    if (!writer.WriteFile(rezPath)) {
        error = "cannot write " + rezPath;
        return false;
    }
    return true;
}

}  // namespace jibeloom
