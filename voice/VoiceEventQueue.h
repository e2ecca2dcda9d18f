#pragma once
// The playback ends of one pipeline, shared between its bus handler (GStreamer's
// threads) and the player (the UI thread). It outlives the player if a
// streaming thread still holds it; it never reaches the owner after Close.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace jibeloom {

class IVoiceNotifyOwner;
enum class PlaybackEnd;

class CVoiceEventQueue {
public:
    // Takes the next instance value.
    CVoiceEventQueue();

    // The value its notifications carry: never 0, and never that of another
    // queue, a released one's included.
    std::uintptr_t Instance() const { return m_nInstance; }

    // Names the owner; when ends are already waiting it is told at once.
    void SetOwner(IVoiceNotifyOwner* owner);
    // Any thread: queues an end, then tells the owner (unless closed).
    void Push(PlaybackEnd end);
    // Takes the oldest queued end without waiting; none when none is queued.
    std::optional<PlaybackEnd> Pop();
    // Drops every queued end.
    void Discard();
    // Once it returns, no call to the owner is running or will be made.
    void Close();

    // The preroll of Load: the bus handler reports its end, Load waits for it.
    // True when this call ended it; later calls change nothing, so an error after
    // the preroll is the bus handler's to queue as an end.
    bool PrerollDone(bool ok);
    enum class Preroll { Done, Failed, TimedOut };
    Preroll WaitPreroll(std::chrono::milliseconds timeout);

private:
    void Notify();

    const std::uintptr_t m_nInstance;

    std::mutex m_queueMutex;
    std::deque<PlaybackEnd> m_aEnds;
    std::condition_variable m_prerollChanged;
    bool m_bPrerollEnded = false;
    bool m_bPrerollOk = false;

    // Held while the owner is called, so that Close waits for a call in progress.
    std::mutex m_ownerMutex;
    IVoiceNotifyOwner* m_pOwner = nullptr;
    bool m_bClosed = false;
};

}  // namespace jibeloom
