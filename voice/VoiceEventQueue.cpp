/*
 * Carries playback ends from the threads that push them to the one that pops them. An end is
 * stored first and the owner notified afterwards, so a notified receiver finds it in the queue.
 * The queue and the owner have separate mutexes, and the owner is called without the queue's lock
 * held.
 */
#include "voice/VoiceEventQueue.h"

#include <atomic>

#include "voice/VoicePlayer.h"

namespace jibeloom {

namespace {

// Instance values come from a counter, not from an address, so that a released
// pipeline's value is never handed to a later one.
std::uintptr_t NextInstance() {
    static std::atomic<std::uintptr_t> last{0};
    // The increment comes before the value is taken, so the first instance is 1.
    return ++last;
}

}  // namespace

CVoiceEventQueue::CVoiceEventQueue() : m_nInstance(NextInstance()) {}

void CVoiceEventQueue::SetOwner(IVoiceNotifyOwner* owner) {
    {
        std::lock_guard lock(m_ownerMutex);
        if (m_bClosed) {
            return;
        }
        m_pOwner = owner;
    }
    bool waiting = false;
    {
        std::lock_guard lock(m_queueMutex);
        waiting = !m_aEnds.empty();
    }
    // One notification stands for all the ends waiting, so a receiver must Pop until nothing is
    // left. A Push at the same moment may add another, which can then find the queue empty.
    if (waiting) {
        Notify();
    }
}

void CVoiceEventQueue::Push(PlaybackEnd end) {
    {
        std::lock_guard lock(m_queueMutex);
        m_aEnds.push_back(end);
    }
    Notify();
}

void CVoiceEventQueue::Notify() {
    std::lock_guard lock(m_ownerMutex);
    if (!m_bClosed && m_pOwner != nullptr) {
        // Runs under the owner mutex, so the owner must not call SetOwner or Close from inside it:
        // they would lock the same mutex again.
        m_pOwner->PostVoiceNotify(m_nInstance);
    }
}

std::optional<PlaybackEnd> CVoiceEventQueue::Pop() {
    std::lock_guard lock(m_queueMutex);
    if (m_aEnds.empty()) {
        return std::nullopt;
    }
    const PlaybackEnd end = m_aEnds.front();
    m_aEnds.pop_front();
    return end;
}

void CVoiceEventQueue::Discard() {
    std::lock_guard lock(m_queueMutex);
    m_aEnds.clear();
}

void CVoiceEventQueue::Close() {
    std::lock_guard lock(m_ownerMutex);
    m_bClosed = true;
    m_pOwner = nullptr;
}

bool CVoiceEventQueue::PrerollDone(bool ok) {
    {
        std::lock_guard lock(m_queueMutex);
        if (m_bPrerollEnded) {
            return false;
        }
        m_bPrerollEnded = true;
        m_bPrerollOk = ok;
    }
    m_prerollChanged.notify_all();
    return true;
}

CVoiceEventQueue::Preroll CVoiceEventQueue::WaitPreroll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_queueMutex);
    // The condition is tested before waiting, so a preroll that ended earlier returns at once.
    if (!m_prerollChanged.wait_for(lock, timeout, [this] { return m_bPrerollEnded; })) {
        return Preroll::TimedOut;
    }
    return m_bPrerollOk ? Preroll::Done : Preroll::Failed;
}

}  // namespace jibeloom
