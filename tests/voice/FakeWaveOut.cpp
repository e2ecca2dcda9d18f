/*
 * Stands in for the Windows waveOut calls without a sound card: a written buffer counts as played
 * once enough wall-clock time has passed at the format's byte rate. Open gives each device its own
 * thread, which sleeps in RunClock until the queued header is due, then marks it done and signals
 * the caller's event. The calls and these threads share the device map and its state under
 * m_mutex, and a call that changes what is due wakes the thread through the device's condition
 * variable. Result fields and vanishAfterBytes let a test force failures or make a device
 * disappear in mid-buffer.
 */
#include "voice/FakeWaveOut.h"

#include <algorithm>

namespace jibeloom::test {

struct CFakeWaveOut::Device {
    HANDLE event = nullptr;
    double bytesPerSecond = 1.0;
    // The caller's header, not owned: it must outlive its time in the queue, since GiveBack writes
    // its flags.
    WAVEHDR* queued = nullptr;
    bool paused = false;
    // Set only by RunClock and never cleared; the handle stays in the map until Close.
    bool gone = false;
    bool closing = false;
    double playedBefore = 0.0;  // bytes, up to the last pause
    // Start of the running stretch; Played ignores it while paused or with nothing queued.
    Clock::time_point startedAt{};
    std::condition_variable changed;
    std::thread clock;
};

CFakeWaveOut::CFakeWaveOut() = default;

// The mutex is let go for each join, because RunClock needs it to wake, see closing and return.
CFakeWaveOut::~CFakeWaveOut() {
    std::unique_lock lock(m_mutex);
    for (auto& [handle, device] : m_devices) {
        device->closing = true;
        device->changed.notify_all();
        lock.unlock();
        device->clock.join();
        lock.lock();
    }
}

int CFakeWaveOut::OpenDevices() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_devices.size());
}

CFakeWaveOut::Device* CFakeWaveOut::Find(HWAVEOUT device) const {
    const auto it = m_devices.find(device);
    return it != m_devices.end() ? it->second.get() : nullptr;
}

// Bytes of the queued header played so far, capped at its length, and 0 with none queued. The
// caller holds m_mutex.
double CFakeWaveOut::Played(const Device& device) const {
    double played = device.playedBefore;
    if (!device.paused && device.queued != nullptr) {
        played += std::chrono::duration<double>(Clock::now() - device.startedAt).count() *
                  device.bytesPerSecond;
    }
    return device.queued != nullptr ? std::min(played, double(device.queued->dwBufferLength))
                                    : 0.0;
}

// Flags change before the event is set, so a woken waiter finds WHDR_DONE. The event is signalled
// even when nothing was queued. The caller holds m_mutex.
void CFakeWaveOut::GiveBack(Device& device) {
    if (device.queued != nullptr) {
        device.queued->dwFlags = (device.queued->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
        device.queued = nullptr;
    }
    device.playedBefore = 0.0;
    SetEvent(device.event);
}

void CFakeWaveOut::RunClock(Device& device) {
    std::unique_lock lock(m_mutex);
    while (!device.closing) {
        if (device.gone || device.paused || device.queued == nullptr) {
            device.changed.wait(lock);
            continue;
        }
        double end = double(device.queued->dwBufferLength);
        // A limit of 0, or one at or past the buffer's end, lets the buffer play out.
        const bool vanishes = vanishAfterBytes != 0 && double(vanishAfterBytes) < end;
        if (vanishes) {
            end = double(vanishAfterBytes);
        }
        // At 16000 bytes per second, an 8000-byte buffer with 2000 played is due in 0.375 s.
        const double left = std::max(0.0, end - Played(device)) / device.bytesPerSecond;
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(left));
        // A pause, reset or new write can get in before the timed-out wait has the mutex back, so
        // the state is checked again; if it no longer fits, the loop works out a new due time.
        if (device.changed.wait_until(lock, due) == std::cv_status::timeout && !device.closing &&
            !device.paused && device.queued != nullptr && Played(device) >= end) {
            device.gone = vanishes;
            GiveBack(device);
        }
    }
}

MMRESULT CFakeWaveOut::Open(HWAVEOUT* handle, const WAVEFORMATEX* format, HANDLE event) {
    std::lock_guard lock(m_mutex);
    if (openResult != MMSYSERR_NOERROR) {
        return openResult;
    }
    *handle = reinterpret_cast<HWAVEOUT>(static_cast<std::uintptr_t>(m_nextHandle++));
    auto device = std::make_unique<Device>();
    device->event = event;
    // At least 1, as RunClock divides by it.
    device->bytesPerSecond = std::max<double>(format->nAvgBytesPerSec, 1.0);
    Device& opened = *device;
    m_devices.emplace(*handle, std::move(device));
    // The new thread blocks on m_mutex until Open returns. Its reference stays good as the map
    // grows, since the Device lives on the heap.
    opened.clock = std::thread([this, &opened] { RunClock(opened); });
    SetEvent(event);  // as the system tells the opening
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::Close(HWAVEOUT handle) {
    std::unique_lock lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    // A playing buffer must be reset or finish first; a vanished device can still be closed.
    if (device->queued != nullptr && !device->gone) {
        return WAVERR_STILLPLAYING;
    }
    device->closing = true;
    device->changed.notify_all();
    lock.unlock();
    device->clock.join();
    lock.lock();
    SetEvent(device->event);
    m_devices.erase(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::PrepareHeader(HWAVEOUT handle, WAVEHDR* header) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    if (prepareResult != MMSYSERR_NOERROR) {
        return prepareResult;
    }
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::UnprepareHeader(HWAVEOUT handle, WAVEHDR* header) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if ((header->dwFlags & WHDR_INQUEUE) != 0) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags &= ~DWORD(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::Write(HWAVEOUT handle, WAVEHDR* header) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    if ((header->dwFlags & WHDR_PREPARED) == 0) {
        return WAVERR_UNPREPARED;
    }
    // With writesTaken at 2, two writes succeed and the third returns writeResult; refused writes
    // are not counted.
    if (writeResult != MMSYSERR_NOERROR && m_writes >= writesTaken) {
        return writeResult;
    }
    ++m_writes;
    header->dwFlags = (header->dwFlags & ~DWORD(WHDR_DONE)) | WHDR_INQUEUE;
    device->queued = header;
    device->playedBefore = 0.0;
    device->startedAt = Clock::now();
    device->changed.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::Pause(HWAVEOUT handle) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    if (!device->paused) {
        // Read before paused is set, or Played would leave out the stretch just ended.
        device->playedBefore = Played(*device);
        device->paused = true;
        device->changed.notify_all();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::Restart(HWAVEOUT handle) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    if (device->paused) {
        device->paused = false;
        // Counting starts afresh here, so the time spent paused adds nothing.
        device->startedAt = Clock::now();
        device->changed.notify_all();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::Reset(HWAVEOUT handle) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    GiveBack(*device);
    device->changed.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT CFakeWaveOut::GetPosition(HWAVEOUT handle, MMTIME* time) {
    std::lock_guard lock(m_mutex);
    Device* device = Find(handle);
    if (device == nullptr || device->gone) {
        return device == nullptr ? MMSYSERR_INVALHANDLE : MMSYSERR_NODRIVER;
    }
    time->wType = TIME_BYTES;
    // Counted from the start of the queued header, so it falls back to 0 once that is given back.
    time->u.cb = static_cast<DWORD>(Played(*device));
    return MMSYSERR_NOERROR;
}

}  // namespace jibeloom::test
