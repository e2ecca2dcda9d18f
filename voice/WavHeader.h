#pragma once
// Reads a WAV file's header: the format chunk and where the data chunk lies.
// Both players and the mender read a voice through it, so every field that a
// decoder divides by or sizes its buffers from is checked once, here, before
// any decoder sees the voice: a system codec handed 0 samples per block
// divides by it, and GStreamer's WAV parser handed a byte rate of 0 prints
// its complaints and plays nothing.
//
// As GStreamer's WAV parser reads a file: the first format chunk, then the
// first data chunk after it. Every read is bounded by the file's size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

constexpr std::uint16_t kWavTagPcm = 1;
constexpr std::uint16_t kWavTagMsAdpcm = 2;
constexpr std::uint16_t kWavTagImaAdpcm = 0x11;

// The header field that makes a voice unplayable.
enum class WavField {
    Format,  // no format chunk, one cut short, or one that lacks the extra bytes it claims
    Channels,
    SampleRate,
    ByteRate,
    BlockSize,
    BitsPerSample,
    SamplesPerBlock,  // ADPCM: missing, or not what the block size holds
    Coefficients,     // MS ADPCM: the predictor table missing or too short
};

// The field in a few plain words, for the message that names it.
CMessage WavFieldMessage(WavField field);

struct WavHeader {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t samplesPerBlock = 0;             // ADPCM only
    std::vector<std::array<int, 2>> coefficients;  // MS ADPCM only
    std::vector<unsigned char> format;       // the format chunk's body, up to 18 + 65535 bytes
    std::optional<std::uint64_t> dataStart;  // first data byte; none: no data chunk
    std::uint32_t dataSize = 0;              // as the chunk claims it
};

enum class WavRead {
    Ok,          // a playable header (there may still be no data chunk)
    Unreadable,  // a read failed
    NotWave,     // does not begin "RIFF....WAVE"
    Damaged,     // a header field no decoder may be handed; see `damaged`
};

struct WavHeaderResult {
    WavRead status = WavRead::NotWave;
    WavField damaged = WavField::Format;  // when Damaged
    WavHeader header;                     // when Ok, and the fields read when Damaged
};

// Reads `count` bytes at `at` into `out`; false when not all could be read.
using WavByteReader = std::function<bool(std::uint64_t at, void* out, std::size_t count)>;

// A file of `size` bytes, read through `read`.
WavHeaderResult ReadWavHeader(std::uint64_t size, const WavByteReader& read);
// A file held in memory.
WavHeaderResult ReadWavHeader(std::span<const unsigned char> file);

// The format chunk as a WAVEFORMATEX followed by its extra bytes, as the
// system's codecs take it: at least 18 bytes, its size field saying how many
// follow them (0 for a 16-byte chunk). For a header that ReadWavHeader passed.
std::vector<unsigned char> WaveFormatExBytes(const WavHeader& header);

}  // namespace jibeloom
