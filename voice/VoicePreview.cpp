#include "voice/VoicePreview.h"

#include <utility>

namespace jibeloom {

std::optional<CMessage> VoiceEnded::Message() const {
    if (notPlayed) {
        return notPlayed;
    }
    if (reason == PlaybackEnd::Finished) {
        return std::nullopt;
    }
    // Named as the player names a voice that cannot be played at all.
    return MakeMessage(MessageId::VoiceStopped, std::to_string(voiceId) + ".wav");
}

CVoicePreview::CVoicePreview(IVoiceArchive& archive, VoiceOutput output)
    : m_archive(archive), m_output(std::move(output)) {}

void CVoicePreview::SetNotifyOwner(IVoiceNotifyOwner* notify) {
    if (notify != m_pNotify) {
        Stop();
        m_pNotify = notify;
    }
}

CVoicePreview::~CVoicePreview() {
    Stop();
}

CVoicePlayer& CVoicePreview::Player() {
    if (!m_player) {
        m_player.emplace(m_output);
    }
    return *m_player;
}

VoicePlayResult CVoicePreview::Play(int voiceId) {
    VoicePlayResult prepared = Prepare(voiceId);
    if (prepared) {
        Run();
    }
    return prepared;
}

void CVoicePreview::Run() {
    if (m_player && m_player->IsLoaded()) {
        m_player->Run();
    }
}

VoicePlayResult CVoicePreview::Prepare(int voiceId) {
    // An archive that could not be read is the cause to name, not the voice.
    if (std::optional<CMessage> unavailable = m_archive.Unavailable()) {
        return {false, std::move(unavailable)};
    }
    if (!m_archive.HasVoice(voiceId)) {
        return {false, m_archive.MissingVoiceMessage(voiceId)};
    }
    Stop();
    VoiceCopy copy = m_archive.CopyVoice(voiceId);
    if (!copy) {
        m_archive.RemoveCopies();
        return {false, std::move(copy.reason)};
    }
    CVoicePlayer& player = Player();
    if (VoiceLoadResult loaded = player.Load(copy.path); !loaded) {
        // Said at once, and the copy goes at once rather than at the next Stop.
        Stop();
        if (loaded.damaged) {
            return {false, MakeMessage(MessageId::VoiceDamaged, voiceId,
                                       WavFieldMessage(*loaded.damaged))};
        }
        return {false, std::move(loaded.error)};
    }
    player.SetNotifyOwner(m_pNotify);
    m_playingVoice = voiceId;
    return {true, std::nullopt};
}

void CVoicePreview::Stop() {
    if (m_player) {
        m_player->Stop();
        m_player->Unload();
    }
    m_archive.RemoveCopies();
    m_playingVoice.reset();
}

std::optional<VoiceEnded> CVoicePreview::OnNotify(std::uintptr_t instance) {
    // A notice from a pipeline that has since been released names nothing we hold.
    if (!m_player || instance == 0 || instance != m_player->GetInstance()) {
        return std::nullopt;
    }
    const std::optional<PlaybackEnd> end = m_player->TakeEnd(instance);
    if (!end) {
        return std::nullopt;
    }
    const VoiceEnded ended{m_playingVoice.value_or(-1), *end, std::nullopt};
    Stop();
    return ended;
}

}  // namespace jibeloom
