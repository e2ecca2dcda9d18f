/*
 * Builds a mono sine-tone WAV entirely in memory and, as a separate step, saves such bytes to
 * disk. The tone is synthesised once as 16-bit samples, whatever the format, then narrowed, copied
 * or ADPCM-encoded into the data chunk's body. The format chunk's body is built apart from it, and
 * the two are joined at the end, when their sizes are known. Both ADPCM encoders run the decoder's
 * arithmetic beside their own, so that rounding errors are corrected by later codes instead of
 * piling up. Nothing is shared between calls but constant tables.
 */
#include "voice/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>

namespace jibeloom {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sample count is rounded down: 0.5 s at 22050 Hz gives 11025. With no frequencies the samples
// stay zero, which also avoids dividing by zero in the amplitude.
std::vector<std::int16_t> ToneSamples(double seconds, const std::vector<double>& frequencies,
                                      int rate) {
    const double count = seconds > 0 ? std::floor(seconds * rate) : 0.0;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    if (frequencies.empty()) {
        return samples;
    }
    // The share per wave keeps the sum within 80% of full scale however many are added: two waves
    // get about 13107 each.
    const double amplitude = 0.8 * 32767.0 / static_cast<double>(frequencies.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (double f : frequencies) {
            v += amplitude * std::sin(2 * kPi * f * t);
        }
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    return samples;
}

// Collects bytes in little-endian order, whatever the byte order of the machine.
class Bytes {
public:
    void U8(unsigned v) { m_data.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    // Masking keeps the two's complement pattern: -2 becomes 0xFFFE and is stored as FE FF.
    void I16(int v) { U16(static_cast<unsigned>(v) & 0xFFFF); }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // The array type accepts only four-character literals at compile time; their closing zero is
    // not written.
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<unsigned char>(tag[i]));
        }
    }
    void Append(const std::vector<std::uint8_t>& more) {
        m_data.insert(m_data.end(), more.begin(), more.end());
    }
    std::size_t Size() const { return m_data.size(); }
    std::vector<std::uint8_t>& Data() { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

std::int16_t Clamp16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// Samples per block of the usual encoders: 256 bytes per block up to 11 kHz,
// 512 up to 22 kHz, 1024 above.
unsigned AdpcmBlockAlign(int rate) {
    return rate <= 11025 ? 256u : rate <= 22050 ? 512u : 1024u;
}

// IMA ADPCM, mono: a block is the first sample, the step index, a zero byte,
// then two samples to a byte, low nibble first.
constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole code. Both halves are equal because bit 8 is only the sign: small
// differences lower the step index by one, large ones raise it by up to 8.
constexpr std::array<int, 16> kImaIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                -1, -1, -1, -1, 2, 4, 6, 8};

// Turns one sample into a 4-bit code and moves predicted and index on just as a decoder will. From
// predicted 0 and index 0 (step 7), sample 10 sets bit 4 (3 left), then bit 2 (step 3, 0 left):
// code 6, predicted 10, index 6.
unsigned ImaEncode(int sample, int& predicted, int& index) {
    int diff = sample - predicted;
    unsigned nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    int step = kImaSteps[static_cast<std::size_t>(index)];
    // The decoder adds this eighth of a step to every difference, so it counts here even when no
    // bit is set.
    int delta = step >> 3;
    for (unsigned bit = 4; bit != 0; bit >>= 1) {
        if (diff >= step) {
            nibble |= bit;
            diff -= step;
            delta += step;
        }
        step >>= 1;
    }
    predicted = Clamp16((nibble & 8) != 0 ? predicted - delta : predicted + delta);
    index = std::clamp(index + kImaIndexShift[nibble], 0, 88);
    return nibble;
}

// The step index carries over from block to block, while the prediction restarts from each block's
// first sample. perBlock must be odd: one sample sits in the header and the rest go in pairs.
std::vector<std::uint8_t> ImaBlocks(const std::vector<std::int16_t>& samples,
                                    std::size_t perBlock) {
    std::vector<std::uint8_t> out;
    int index = 0;
    for (std::size_t start = 0; start < samples.size(); start += perBlock) {
        // Reading past the end gives silence, which fills up the last block.
        auto at = [&](std::size_t i) { return i < samples.size() ? samples[i] : 0; };
        int predicted = at(start);
        const auto first = static_cast<unsigned>(predicted) & 0xFFFF;
        out.push_back(static_cast<std::uint8_t>(first & 0xFF));
        out.push_back(static_cast<std::uint8_t>(first >> 8));
        // Must be stored before the block's first code is encoded, since encoding changes it.
        out.push_back(static_cast<std::uint8_t>(index));
        out.push_back(0);
        for (std::size_t i = 1; i < perBlock; i += 2) {
            const unsigned lo = ImaEncode(at(start + i), predicted, index);
            const unsigned hi = ImaEncode(at(start + i + 1), predicted, index);
            out.push_back(static_cast<std::uint8_t>(lo | (hi << 4)));
        }
    }
    return out;
}

// Microsoft ADPCM, mono: a block is the predictor number, the step, the second
// and the first sample, then two samples to a byte, high nibble first.
constexpr std::array<int, 7> kMsCoef1 = {256, 512, 0, 192, 240, 460, 392};
constexpr std::array<int, 7> kMsCoef2 = {0, -256, 0, 64, 0, -208, -232};
// Factors in 256ths, indexed by the unsigned nibble: codes near zero shrink the step by about a
// tenth, while nibble 8, which is code -8, triples it.
constexpr std::array<int, 16> kMsAdapt = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

struct MsBlock {
    std::vector<std::uint8_t> m_data;
    double m_error = 0;
};

// Encodes one block with the given predictor and adds up how far the decoded signal strays from
// the samples, so that predictors can be compared. perBlock must be even, or the last nibble would
// never be written.
MsBlock MsEncodeBlock(const std::vector<std::int16_t>& samples, std::size_t start,
                      std::size_t perBlock, std::size_t predictor) {
    auto at = [&](std::size_t i) -> int { return i < samples.size() ? samples[i] : 0; };
    const int c1 = kMsCoef1[predictor];
    const int c2 = kMsCoef2[predictor];
    int s2 = at(start);
    int s1 = at(start + 1);
    // The first step is a quarter of the jump from the second to the third sample, at least 16. A
    // jump of 2000 gives 500, and the largest possible, 65535, still fits the signed 16-bit field.
    int delta = std::max(16, std::abs(at(start + 2) - s1) / 4);
    MsBlock block;
    Bytes b;
    b.U8(static_cast<unsigned>(predictor));
    b.I16(delta);
    b.I16(s1);
    b.I16(s2);
    unsigned pending = 0;
    for (std::size_t i = 2; i < perBlock; ++i) {
        const int sample = at(start + i);
        const int predicted = (s1 * c1 + s2 * c2) / 256;
        const double exact = static_cast<double>(sample - predicted) / delta;
        // The code is a signed 4-bit number. An error of 100 at step 16 is 6.25, so code 6 decodes
        // to 96 above the prediction, and the step then doubles to 32.
        const int code = static_cast<int>(std::clamp(std::lround(exact), -8L, 7L));
        const int decoded = Clamp16(predicted + code * delta);
        block.m_error += std::abs(static_cast<double>(sample - decoded));
        const unsigned nibble = static_cast<unsigned>(code) & 0xF;
        s2 = s1;
        // The decoded value, not the original sample, feeds the next prediction, because the
        // decoder has nothing else to go by.
        s1 = decoded;
        delta = std::max(16, kMsAdapt[nibble] * delta / 256);
        if (i % 2 == 0) {
            pending = nibble << 4;
        } else {
            b.U8(pending | nibble);
        }
    }
    block.m_data = std::move(b.Data());
    return block;
}

std::vector<std::uint8_t> MsBlocks(const std::vector<std::int16_t>& samples, std::size_t perBlock) {
    std::vector<std::uint8_t> out;
    for (std::size_t start = 0; start < samples.size(); start += perBlock) {
        // Each block takes the predictor that follows the tone best.
        MsBlock best = MsEncodeBlock(samples, start, perBlock, 0);
        for (std::size_t p = 1; p < kMsCoef1.size(); ++p) {
            MsBlock other = MsEncodeBlock(samples, start, perBlock, p);
            // On equal errors the lower-numbered predictor stays.
            if (other.m_error < best.m_error) {
                best = std::move(other);
            }
        }
        out.insert(out.end(), best.m_data.begin(), best.m_data.end());
    }
    return out;
}

// The fields every "fmt " chunk starts with, for one channel.
void FormatHeader(Bytes& format, unsigned tag, std::uint32_t rate, std::uint32_t byteRate,
                  unsigned blockAlign, unsigned bitsPerSample) {
    format.U16(tag);
    format.U16(1);
    format.U32(rate);
    format.U32(byteRate);
    format.U16(blockAlign);
    format.U16(bitsPerSample);
}

// ADPCM: blocks of `align` bytes holding `perBlock` samples each, then the
// extension's size and the samples per block.
void AdpcmFormatHeader(Bytes& format, unsigned tag, std::uint32_t rate, unsigned align,
                       std::size_t perBlock, unsigned extensionSize) {
    // Multiplied before dividing, because align / perBlock alone would be zero. At 22050 Hz, 512
    // bytes per 1017 samples give 11100 bytes per second.
    FormatHeader(format, tag, rate,
                 static_cast<std::uint32_t>(std::uint64_t{rate} * align / perBlock), align, 4);
    format.U16(extensionSize);
    format.U16(static_cast<unsigned>(perBlock));
}

}  // namespace

std::vector<std::uint8_t> MakeToneWav(WavFormat fmt, double seconds,
                                      std::vector<double> frequenciesHz, int sampleRate) {
    // A rate of at least 1 also keeps the time of each sample from being divided by zero.
    const int rate = std::clamp(sampleRate, 1, 384000);
    const std::vector<std::int16_t> samples = ToneSamples(seconds, frequenciesHz, rate);
    const auto urate = static_cast<std::uint32_t>(rate);

    Bytes format;  // the "fmt " chunk's body
    std::vector<std::uint8_t> data;
    bool fact = false;
    switch (fmt) {
        case WavFormat::Pcm8:
        case WavFormat::Pcm16: {
            const unsigned width = fmt == WavFormat::Pcm8 ? 1 : 2;
            FormatHeader(format, 1, urate, urate * width, width, width * 8);
            Bytes b;
            for (std::int16_t s : samples) {
                if (width == 1) {
                    // Shifts the signed range to unsigned: -32768 becomes 0, 0 becomes 128 and
                    // 32767 becomes 255.
                    b.U8(static_cast<unsigned>((s >> 8) + 128));
                } else {
                    b.I16(s);
                }
            }
            if (b.Size() % 2 != 0) {
                // An odd data chunk would need a pad byte after it, and GStreamer's
                // wavparse (1.22) fails on a padded chunk at the end of a file.
                b.U8(128);
            }
            data = std::move(b.Data());
            break;
        }
        case WavFormat::ImaAdpcm: {
            const unsigned align = AdpcmBlockAlign(rate);
            // Four header bytes hold one sample, and each other byte holds two: a 512-byte block
            // has 1017.
            const std::size_t perBlock = (align - 4) * 2 + 1;
            AdpcmFormatHeader(format, 0x11, urate, align, perBlock, 2);
            data = ImaBlocks(samples, perBlock);
            fact = true;
            break;
        }
        case WavFormat::MsAdpcm: {
            const unsigned align = AdpcmBlockAlign(rate);
            // Seven header bytes hold two samples, and each other byte holds two: a 512-byte block
            // has 1012.
            const std::size_t perBlock = (align - 7) * 2 + 2;
            // The 32 extension bytes are the samples per block (2), the pair count (2) and seven
            // coefficient pairs (28). Changing the tables means changing this number.
            AdpcmFormatHeader(format, 2, urate, align, perBlock, 32);
            format.U16(static_cast<unsigned>(kMsCoef1.size()));
            for (std::size_t i = 0; i < kMsCoef1.size(); ++i) {
                format.I16(kMsCoef1[i]);
                format.I16(kMsCoef2[i]);
            }
            data = MsBlocks(samples, perBlock);
            fact = true;
            break;
        }
    }

    Bytes file;
    file.Tag("RIFF");
    file.U32(0);  // patched below
    file.Tag("WAVE");
    file.Tag("fmt ");
    file.U32(static_cast<std::uint32_t>(format.Size()));
    file.Append(format.Data());
    if (fact) {
        file.Tag("fact");
        file.U32(4);
        // The count before padding, so a reader can tell the tone from the silence that fills the
        // last block.
        file.U32(static_cast<std::uint32_t>(samples.size()));
    }
    file.Tag("data");
    file.U32(static_cast<std::uint32_t>(data.size()));
    file.Append(data);
    if (data.size() % 2 != 0) {
        file.U8(0);  // chunks are word-aligned
    }
    std::vector<std::uint8_t>& bytes = file.Data();
    // The RIFF size leaves out its own tag and size field, and can be taken only once all chunks
    // are appended.
    const auto riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<std::uint8_t>((riffSize >> (8 * i)) & 0xFF);
    }
    // bytes is a reference, so without the move the whole file would be copied.
    return std::move(bytes);
}

bool WriteWavFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may reach the disk only now, and a failure
    // then must count too.
    out.close();
    return !out.fail();
}

}  // namespace jibeloom
