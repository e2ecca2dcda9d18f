#pragma once
// The waveOut calls of the Windows player, behind an interface, so that a
// test can put a device of its own in their place while the rest of the
// player runs as it does for the user. Each call means what the winmm
// function of the same name does; the player opens every device on the
// wave mapper with an event for its callbacks. Windows only.

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace jibeloom {

class IWaveOut {
public:
    virtual ~IWaveOut() = default;
    // waveOutOpen(device, WAVE_MAPPER, format, event, 0, CALLBACK_EVENT).
    virtual MMRESULT Open(HWAVEOUT* device, const WAVEFORMATEX* format, HANDLE event) = 0;
    virtual MMRESULT Close(HWAVEOUT device) = 0;
    virtual MMRESULT PrepareHeader(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT UnprepareHeader(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT Write(HWAVEOUT device, WAVEHDR* header) = 0;
    virtual MMRESULT Pause(HWAVEOUT device) = 0;
    virtual MMRESULT Restart(HWAVEOUT device) = 0;
    virtual MMRESULT Reset(HWAVEOUT device) = 0;
    virtual MMRESULT GetPosition(HWAVEOUT device, MMTIME* time) = 0;
};

// The system's own calls.
IWaveOut& SystemWaveOut();

}  // namespace jibeloom
