#pragma once
// Checks that a file is a RIFF/WAVE file whose header a decoder may be handed
// (WavHeader.h) before it reaches the WAV parser, and
// mends, in place, the two endings that GStreamer 1.22's WAV parser gets
// wrong, so that such voices play to their end:
// - a last data chunk of odd size followed by its pad byte: the parser reads
//   the pad byte as the start of another chunk and plays nothing; the pad
//   byte goes (the data chunk then ends the file, which the parser takes);
// - ADPCM data whose last block is shorter than the block size: the parser
//   drops that block; it is completed to a whole block of near-silence.
//
// Only for files of one's own: the player mends its temporary copies, never
// the archive they came from.

#include <cstdint>
#include <string>

#include "voice/WavHeader.h"

namespace jibeloom {

enum class WavCheck {
    Ok,          // a RIFF/WAVE file, mended where needed
    Unreadable,  // cannot be opened or read (missing, a folder)
    NotWave,     // does not begin "RIFF....WAVE"
    Damaged,     // its header holds a field no decoder may be handed (WavHeader.h)
};

struct WavMendResult {
    WavCheck check = WavCheck::Unreadable;
    WavField damaged = WavField::Format;  // when Damaged
    std::uint16_t tag = 0;                // when Ok: the format chunk's (kWavTagPcm, ...)
};

// A damaged file is left as it is.
WavMendResult CheckAndMendWav(const std::string& path);

}  // namespace jibeloom
