#pragma once
// Writes small test tones as WAV files: for the tests, the sample game folder
// and the window tests. Mono only; the data is the sum of the given sine waves,
// each with an equal share of 80% of full scale (silence when none is given).
//
//   auto bytes = MakeToneWav(WavFormat::ImaAdpcm, 0.1, {440.0});
//   WriteWavFile("/tmp/10000.wav", bytes);
//
// Formats: 8-bit unsigned PCM (tag 1), 16-bit PCM (tag 1), IMA ADPCM (tag 0x11)
// and Microsoft ADPCM (tag 2), the ADPCM ones with a "fact" chunk holding the true
// sample count; their last block is padded with silence to a whole block. 8-bit
// data of an odd length gets one more silent sample, so no chunk needs a pad byte.

#include <cstdint>
#include <string>
#include <vector>

namespace jibeloom {

enum class WavFormat { Pcm8, Pcm16, ImaAdpcm, MsAdpcm };

// The whole file. seconds <= 0 gives a file with an empty data chunk; sampleRate is
// clamped to 1..384000.
std::vector<std::uint8_t> MakeToneWav(WavFormat fmt, double seconds,
                                      std::vector<double> frequenciesHz, int sampleRate = 22050);

// Writes the bytes to path, replacing the file; false when it cannot be written whole.
bool WriteWavFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace jibeloom
