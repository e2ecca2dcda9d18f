#pragma once
// The player's "something happened" notice, carried from GStreamer's threads
// to the window's thread as a posted event.

#include <QEvent>

#include <cstdint>

namespace jibeloom {

class CVoiceNotifyEvent : public QEvent {
public:
    // Numbered like the window message it stands for on Windows (WM_USER + 7).
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 7);

    explicit CVoiceNotifyEvent(std::uintptr_t instance) : QEvent(kType), m_instance(instance) {}

    std::uintptr_t Instance() const { return m_instance; }

private:
    std::uintptr_t m_instance;
};

}  // namespace jibeloom
