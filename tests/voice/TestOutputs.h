#pragma once
// The outputs the voice tests play to, each the same on both platforms'
// players: on Linux GStreamer elements in the real pipeline, on Windows a
// wave-out device of the tests' own (FakeWaveOut.h).

#include "voice/VoicePlayer.h"

#ifdef _WIN32
#include "voice/FakeWaveOut.h"
#endif

namespace jibeloom::test {

#ifdef _WIN32

// Plays to no device, keeping real time.
inline VoiceOutput SilentOutput() {
    static CFakeWaveOut device;
    VoiceOutput output;
    output.waveOut = &device;
    return output;
}

// Fails after three blocks of sound (of 4 KiB, as GStreamer's file source reads).
inline VoiceOutput FailingOutput() {
    static CFakeWaveOut device;
    device.vanishAfterBytes = 3 * 4096;
    VoiceOutput output;
    output.waveOut = &device;
    return output;
}

// There is no output to play to.
inline VoiceOutput MissingOutput() {
    static CFakeWaveOut device;
    device.openResult = MMSYSERR_NODRIVER;
    VoiceOutput output;
    output.waveOut = &device;
    return output;
}

#else

inline VoiceOutput SilentOutput() {
    return "fakesink sync=true";
}

inline VoiceOutput FailingOutput() {
    return "identity error-after=3 ! fakesink sync=true";
}

inline VoiceOutput MissingOutput() {
    return "no-such-sink-element";
}

#endif

}  // namespace jibeloom::test
