#include "voice/WavHeader.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"

namespace jibeloom {

namespace {

// A WAV file has a handful of chunks; this many is no voice.
constexpr int kMaxChunks = 1024;
// No sound card plays more than eight channels (7.1 sound); more would only
// size buffers, and overflow a 16-bit block size.
constexpr std::uint16_t kMaxChannels = 8;
// The highest rate of any sound card; anything above it is a damaged field
// that would only size a decoder's buffers.
constexpr std::uint32_t kMaxSampleRate = 384000;
// A WAVEFORMATEX and the most extra bytes its 16-bit size can claim; the
// rest of a longer chunk is never read.
constexpr std::size_t kMaxFormatBytes = 18 + 0xFFFF;
// MS ADPCM's standard predictor table has seven pairs; decoders index it by
// a block's first byte, up to 6.
constexpr std::size_t kMsAdpcmStandardCoefficients = 7;

std::int16_t ReadLE16Signed(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::int16_t>(ReadLE16(bytes, at));
}

// The extra bytes the chunk claims after its first 18, or none for a chunk
// of 16 or 17 bytes.
std::optional<std::size_t> ClaimedExtra(const WavHeader& h) {
    if (h.format.size() < 18) {
        return std::nullopt;
    }
    return ReadLE16(h.format, 16);
}

std::optional<WavField> CheckAdpcm(WavHeader& h) {
    const bool ms = h.tag == kWavTagMsAdpcm;
    if (h.bitsPerSample != 4) {
        return WavField::BitsPerSample;
    }
    const std::size_t extra = ClaimedExtra(h).value_or(0);
    if (h.format.size() < 20 || extra < 2) {
        return WavField::SamplesPerBlock;
    }
    h.samplesPerBlock = ReadLE16(h.format, 18);
    // A block begins with a header per channel (MS: predictor, delta and two
    // samples; IMA: one sample and the step index), then four bits a sample.
    const unsigned headerBytes = ms ? 7u : 4u;
    const unsigned headerSamples = ms ? 2u : 1u;
    const unsigned channels = h.channels;
    // At least two bytes of codes after the headers: GStreamer's parser
    // divides by what a block holds beyond them, and fewer make it 0.
    if (h.blockAlign < headerBytes * channels + 2) {
        return WavField::BlockSize;
    }
    // IMA ADPCM's codes come in 32-bit words, one channel's after the
    // other's: a block that ends in part of one is no IMA block, and
    // GStreamer's decoder refuses it.
    if (!ms && (h.blockAlign - headerBytes * channels) % (4u * channels) != 0) {
        return WavField::BlockSize;
    }
    const unsigned expected =
        (h.blockAlign - headerBytes * channels) * 8u / (4u * channels) + headerSamples;
    if (h.samplesPerBlock != expected) {
        return WavField::SamplesPerBlock;
    }
    if (!ms) {
        return std::nullopt;
    }
    if (h.format.size() < 22 || extra < 4) {
        return WavField::Coefficients;
    }
    const std::size_t count = ReadLE16(h.format, 20);
    // The extra bytes lie inside the chunk (checked before), so the table does.
    if (count < kMsAdpcmStandardCoefficients || 4 + 4 * count > extra) {
        return WavField::Coefficients;
    }
    h.coefficients.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        h.coefficients.push_back(
            {ReadLE16Signed(h.format, 22 + 4 * i), ReadLE16Signed(h.format, 24 + 4 * i)});
    }
    return std::nullopt;
}

std::optional<WavField> Check(WavHeader& h) {
    const std::span<const unsigned char> f(h.format);
    h.tag = ReadLE16(f, 0);
    h.channels = ReadLE16(f, 2);
    h.sampleRate = ReadLE32(f, 4);
    h.byteRate = ReadLE32(f, 8);
    h.blockAlign = ReadLE16(f, 12);
    h.bitsPerSample = ReadLE16(f, 14);
    const bool adpcm = h.tag == kWavTagMsAdpcm || h.tag == kWavTagImaAdpcm;
    // Both ADPCM codecs decode mono and stereo only.
    if (h.channels == 0 || h.channels > (adpcm ? 2 : kMaxChannels)) {
        return WavField::Channels;
    }
    if (h.sampleRate == 0 || h.sampleRate > kMaxSampleRate) {
        return WavField::SampleRate;
    }
    if (h.byteRate == 0) {
        return WavField::ByteRate;
    }
    if (h.blockAlign == 0) {
        return WavField::BlockSize;
    }
    if (h.tag == kWavTagPcm) {
        // PCM has no extra bytes: whatever follows its 16 is not read.
        if (h.bitsPerSample == 0 || h.bitsPerSample > 32) {
            return WavField::BitsPerSample;
        }
        return std::nullopt;
    }
    // A codec copies the extra bytes the chunk claims: they must be there.
    if (const std::optional<std::size_t> extra = ClaimedExtra(h);
        extra && *extra > h.format.size() - 18) {
        return WavField::Format;
    }
    return adpcm ? CheckAdpcm(h) : std::nullopt;
}

}  // namespace

CMessage WavFieldMessage(WavField field) {
    switch (field) {
        case WavField::Format:
            return MakeMessage(MessageId::FieldFormat);
        case WavField::Channels:
            return MakeMessage(MessageId::FieldChannels);
        case WavField::SampleRate:
            return MakeMessage(MessageId::FieldSampleRate);
        case WavField::ByteRate:
            return MakeMessage(MessageId::FieldByteRate);
        case WavField::BlockSize:
            return MakeMessage(MessageId::FieldBlockSize);
        case WavField::BitsPerSample:
            return MakeMessage(MessageId::FieldBitsPerSample);
        case WavField::SamplesPerBlock:
            return MakeMessage(MessageId::FieldSamplesPerBlock);
        case WavField::Coefficients:
            return MakeMessage(MessageId::FieldCoefficients);
    }
    return MakeMessage(MessageId::FieldFormat);
}

WavHeaderResult ReadWavHeader(std::uint64_t size, const WavByteReader& read) {
    WavHeaderResult result;
    const auto fail = [&result](WavRead status, WavField field = WavField::Format) {
        result.status = status;
        result.damaged = field;
        return result;
    };
    unsigned char head[12];
    if (size < sizeof head) {
        return fail(WavRead::NotWave);
    }
    if (!read(0, head, sizeof head)) {
        return fail(WavRead::Unreadable);
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        return fail(WavRead::NotWave);
    }
    WavHeader& header = result.header;
    bool haveFormat = false;
    std::uint64_t at = sizeof head;
    for (int n = 0; n < kMaxChunks && at <= size && size - at >= 8; ++n) {
        unsigned char chunk[8];
        if (!read(at, chunk, sizeof chunk)) {
            return fail(WavRead::Unreadable);
        }
        const std::uint32_t length = ReadLE32(chunk, 4);
        const std::uint64_t body = at + 8;
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > size - body) {
                return fail(WavRead::Damaged);
            }
            header.format.resize(std::min<std::size_t>(length, kMaxFormatBytes));
            if (!read(body, header.format.data(), header.format.size())) {
                return fail(WavRead::Unreadable);
            }
            haveFormat = true;
        } else if (haveFormat && std::memcmp(chunk, "data", 4) == 0) {
            header.dataStart = body;
            header.dataSize = length;
            break;
        }
        at = body + length + (length & 1u);
    }
    if (!haveFormat) {
        return fail(WavRead::Damaged);
    }
    if (const std::optional<WavField> damaged = Check(header)) {
        return fail(WavRead::Damaged, *damaged);
    }
    result.status = WavRead::Ok;
    return result;
}

WavHeaderResult ReadWavHeader(std::span<const unsigned char> file) {
    return ReadWavHeader(file.size(), [file](std::uint64_t at, void* out, std::size_t count) {
        if (at > file.size() || count > file.size() - at) {
            return false;
        }
        std::memcpy(out, file.data() + at, count);
        return true;
    });
}

std::vector<unsigned char> WaveFormatExBytes(const WavHeader& header) {
    const std::size_t extra = header.tag == kWavTagPcm ? 0 : ClaimedExtra(header).value_or(0);
    std::vector<unsigned char> out(18 + extra, 0);
    std::copy_n(header.format.begin(), std::min(header.format.size(), out.size()), out.begin());
    out[16] = static_cast<unsigned char>(extra & 0xFF);
    out[17] = static_cast<unsigned char>(extra >> 8);
    return out;
}

}  // namespace jibeloom
