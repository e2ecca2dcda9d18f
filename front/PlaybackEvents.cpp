/*
 * Registers with the session for its own lifetime and turns a voice notice from a player thread
 * into a queued call, which asks the session what ended and signals it.
 */
#include "front/PlaybackEvents.h"

#include <QMetaObject>

#include "session/GameSession.h"

namespace jibeloom {

CPlaybackEvents::CPlaybackEvents(CGameSession& session, QObject* parent)
    : QObject(parent), m_session(session) {
    m_session.SetPlaybackNotify(this);
}

CPlaybackEvents::~CPlaybackEvents() {
    m_session.SetPlaybackNotify(nullptr);
}

void CPlaybackEvents::PostVoiceNotify(std::uintptr_t instance) {
    // Queued to this object's thread; dropped should this object go first.
    QMetaObject::invokeMethod(
        this, [this, instance] { Deliver(instance); }, Qt::QueuedConnection);
}

void CPlaybackEvents::Deliver(std::uintptr_t instance) {
    // When the session reports no end for this instance, no signal goes out.
    if (const std::optional<VoiceEnded> ended = m_session.OnVoiceNotify(instance)) {
        emit playbackEnded(*ended);
    }
}

}  // namespace jibeloom
