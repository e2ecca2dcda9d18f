#pragma once
// The end of a session's playback, as a signal on the owner's thread. The
// player tells of an end on a thread of its own; this hands the notice over
// to the thread this object lives in, through the event loop, where the
// session says what ended.

#include <QObject>

#include <cstdint>

#include "voice/VoicePlayer.h"
#include "voice/VoicePreview.h"

namespace jibeloom {

class CGameSession;

class CPlaybackEvents final : public QObject, public IVoiceNotifyOwner {
    Q_OBJECT
public:
    // Tells the session's playbacks from now on; the session must outlive this.
    explicit CPlaybackEvents(CGameSession& session, QObject* parent = nullptr);
    // Stops the session's playback: no notice comes after.
    ~CPlaybackEvents() override;
    CPlaybackEvents(const CPlaybackEvents&) = delete;
    CPlaybackEvents& operator=(const CPlaybackEvents&) = delete;

    // From the player's threads: only queues the notice.
    void PostVoiceNotify(std::uintptr_t instance) override;

signals:
    // The voice the session played has ended, by itself; it is stopped and
    // its copy is gone.
    void playbackEnded(const jibeloom::VoiceEnded& ended);

private:
    void Deliver(std::uintptr_t instance);

    CGameSession& m_session;
};

}  // namespace jibeloom
