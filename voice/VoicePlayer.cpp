// The player both platforms share: it makes the platform's player at the
// first Load and hands the current pipeline's ends of playback over.

#include "voice/VoicePlayer.h"

#include <utility>

#include "voice/VoiceEventQueue.h"

namespace jibeloom {

namespace {

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // Either separator counts, whichever comes last: "voices/10042.wav" gives "10042.wav", and a
    // bare name comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CVoicePlayer::CVoicePlayer(VoiceOutput output) : m_output(std::move(output)) {}

CVoicePlayer::~CVoicePlayer() {
    Unload();
}

VoiceLoadResult CVoicePlayer::Load(const std::string& path) {
    // Comes first so that a Load that fails at any later step leaves the player unloaded, with a
    // duration of 0.
    Unload();
    if (!m_pBackend) {
        VoiceBackendResult made = MakeVoiceBackend(m_output, FileName(path));
        // m_pBackend stays null here, so the next Load tries to make the platform's player again.
        if (!made.backend) {
            return {false, std::move(made.error), {}};
        }
        m_pBackend = std::move(made.backend);
    }
    VoiceLoadResult loaded = m_pBackend->Load(path);
    m_bLoaded = loaded.loaded;
    m_duration = m_bLoaded ? m_pBackend->Duration() : 0.0;
    return loaded;
}

void CVoicePlayer::Run() {
    // m_bLoaded is set only after the backend has been made, so it also vouches for the pointer.
    if (m_bLoaded) {
        m_pBackend->Run();
    }
}

void CVoicePlayer::Stop() {
    if (m_bLoaded) {
        m_pBackend->Stop();
    }
}

void CVoicePlayer::Unload() {
    // Releases the pipeline but keeps the backend, which the next Load uses again.
    if (m_pBackend) {
        m_pBackend->Unload();
    }
    m_bLoaded = false;
    m_duration = 0.0;
}

CVoiceEventQueue* CVoicePlayer::Events() const {
    return m_pBackend ? m_pBackend->Events() : nullptr;
}

bool CVoicePlayer::IsPlaying() const {
    // Asks the backend whenever there is one, whereas GetPosition also needs a loaded file.
    return m_pBackend && m_pBackend->IsPlaying();
}

double CVoicePlayer::GetPosition() const {
    return m_bLoaded ? m_pBackend->GetPosition() : 0.0;
}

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
