#pragma once
// Why a player found no sound output, from the sound system's own error: told
// by its codes, never by its words, which follow our sentence as the detail.

#include <string>
#include <string_view>

#include "base/Message.h"

namespace jibeloom {

// What the player can do about it.
enum class OutputFailure {
    Busy,           // another program holds the device
    NoSoundServer,  // the sound server's own sink found no server
    NoDevice,       // no device to open
};

// A GStreamer error of the sink: its GError domain by name (as
// g_quark_to_string gives it) and code, posted by an element made by the
// factory `sinkFactory` ("pulsesink"; empty when unknown).
OutputFailure ClassifyGstOutputError(std::string_view domain, int code,
                                     std::string_view sinkFactory);

// The reason our sentence gives for `failure`, with the sound system's words
// after it (ended with a full stop).
CMessage OutputFailureMessage(OutputFailure failure, std::string said);

// The reason for a waveOut call's MMRESULT, with Windows' words after it.
// Windows only.
CMessage WaveOutFailure(unsigned result);

}  // namespace jibeloom
