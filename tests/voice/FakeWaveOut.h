#pragma once
// A wave-out device of the tests' own in place of the system's calls, so
// that the Windows player's ways of failing can each be brought about while
// the rest of it (decoding, queueing, the watcher, the ends told) runs as
// for the user. The device keeps real time, as a sound card does, and plays
// to nowhere. Windows only.

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "voice/WaveOut.h"

namespace jibeloom::test {

class CFakeWaveOut final : public IWaveOut {
public:
    CFakeWaveOut();
    ~CFakeWaveOut() override;
    CFakeWaveOut(const CFakeWaveOut&) = delete;
    CFakeWaveOut& operator=(const CFakeWaveOut&) = delete;

    // What the calls answer; set before the player opens a device.
    MMRESULT openResult = MMSYSERR_NOERROR;
    MMRESULT prepareResult = MMSYSERR_NOERROR;
    // Writes after the first `writesTaken` fail with writeResult.
    MMRESULT writeResult = MMSYSERR_NOERROR;
    int writesTaken = 0;
    // The device goes away once this many bytes have played (0: never): it
    // hands the sound back and answers no call after but Close.
    std::size_t vanishAfterBytes = 0;

    // Devices opened and not closed.
    int OpenDevices() const;

    MMRESULT Open(HWAVEOUT* device, const WAVEFORMATEX* format, HANDLE event) override;
    MMRESULT Close(HWAVEOUT device) override;
    MMRESULT PrepareHeader(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT UnprepareHeader(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header) override;
    MMRESULT Pause(HWAVEOUT device) override;
    MMRESULT Restart(HWAVEOUT device) override;
    MMRESULT Reset(HWAVEOUT device) override;
    MMRESULT GetPosition(HWAVEOUT device, MMTIME* time) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Device;

    // The device of a handle; null when it is not open. Under m_mutex.
    Device* Find(HWAVEOUT device) const;
    // Bytes of the queued buffer played so far. Under m_mutex.
    double Played(const Device& device) const;
    // Hands the queued buffer back. Under m_mutex.
    void GiveBack(Device& device);
    void RunClock(Device& device);

    mutable std::mutex m_mutex;
    std::map<HWAVEOUT, std::unique_ptr<Device>> m_devices;
    int m_nextHandle = 1;
    int m_writes = 0;
};

}  // namespace jibeloom::test
