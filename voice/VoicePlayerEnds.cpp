// What the GStreamer player and the Windows one share: the current pipeline's
// ends of playback, handed to the owner and taken by it.

#include "voice/VoiceEventQueue.h"
#include "voice/VoicePlayer.h"

namespace jibeloom {

void CVoicePlayer::SetNotifyOwner(IVoiceNotifyOwner* owner) {
    if (CVoiceEventQueue* events = Events()) {
        events->SetOwner(owner);
    }
}

std::uintptr_t CVoicePlayer::GetInstance() const {
    const CVoiceEventQueue* events = Events();
    return events != nullptr ? events->Instance() : 0;
}

std::optional<PlaybackEnd> CVoicePlayer::TakeEnd(std::uintptr_t instance) {
    CVoiceEventQueue* events = Events();
    if (events == nullptr || instance != events->Instance()) {
        return std::nullopt;
    }
    return events->Pop();
}

}  // namespace jibeloom
