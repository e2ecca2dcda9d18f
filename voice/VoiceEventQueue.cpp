#include "voice/VoiceEventQueue.h"

#include "voice/VoicePlayer.h"

namespace jibeloom {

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
        waiting = !m_aEvents.empty();
    }
    if (waiting) {
        Notify();
    }
}

void CVoiceEventQueue::Push(long code, long param1, long param2) {
    {
        std::lock_guard lock(m_queueMutex);
        m_aEvents.push_back({code, param1, param2});
    }
    Notify();
}

void CVoiceEventQueue::Notify() {
    std::lock_guard lock(m_ownerMutex);
    if (!m_bClosed && m_pOwner != nullptr) {
        m_pOwner->PostVoiceNotify(m_nInstance);
    }
}

bool CVoiceEventQueue::Pop(long& code, long& param1, long& param2) {
    std::lock_guard lock(m_queueMutex);
    if (m_aEvents.empty()) {
        return false;
    }
    const Event e = m_aEvents.front();
    m_aEvents.pop_front();
    code = e.m_nCode;
    param1 = e.m_nParam1;
    param2 = e.m_nParam2;
    return true;
}

void CVoiceEventQueue::Discard() {
    std::lock_guard lock(m_queueMutex);
    m_aEvents.clear();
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
    if (!m_prerollChanged.wait_for(lock, timeout, [this] { return m_bPrerollEnded; })) {
        return Preroll::TimedOut;
    }
    return m_bPrerollOk ? Preroll::Done : Preroll::Failed;
}

}  // namespace jibeloom
