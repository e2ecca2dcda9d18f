#pragma once
// The events of one pipeline, shared between its bus handler (GStreamer's
// threads) and the player (the UI thread). It outlives the player if a
// streaming thread still holds it; it never reaches the owner after Close.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace jibeloom {

class IVoiceNotifyOwner;

class CVoiceEventQueue {
public:
    explicit CVoiceEventQueue(std::uintptr_t instance) : m_nInstance(instance) {}

    std::uintptr_t Instance() const { return m_nInstance; }

    // Names the owner; when events are already waiting it is told at once.
    void SetOwner(IVoiceNotifyOwner* owner);
    // Any thread: queues an event, then tells the owner (unless closed).
    void Push(long code, long param1, long param2);
    // Takes the oldest queued event without waiting; false when none is queued.
    bool Pop(long& code, long& param1, long& param2);
    // Drops every queued event.
    void Discard();
    // Once it returns, no call to the owner is running or will be made.
    void Close();

    // The preroll of Load: the bus handler reports its end, Load waits for it.
    // True when this call ended it; later calls change nothing, so an error after
    // the preroll is the bus handler's to queue as an event.
    bool PrerollDone(bool ok);
    enum class Preroll { Done, Failed, TimedOut };
    Preroll WaitPreroll(std::chrono::milliseconds timeout);

private:
    struct Event {
        long m_nCode;
        long m_nParam1;
        long m_nParam2;
    };
    void Notify();

    const std::uintptr_t m_nInstance;

    std::mutex m_queueMutex;
    std::deque<Event> m_aEvents;
    std::condition_variable m_prerollChanged;
    bool m_bPrerollEnded = false;
    bool m_bPrerollOk = false;

    // Held while the owner is called, so that Close waits for a call in progress.
    std::mutex m_ownerMutex;
    IVoiceNotifyOwner* m_pOwner = nullptr;
    bool m_bClosed = false;
};

}  // namespace jibeloom
