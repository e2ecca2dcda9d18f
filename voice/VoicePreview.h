#pragma once
// Plays the voice the user picked, one at a time: copies it out of the game's
// archive, plays the copy, and removes the copy again however the playback
// ends (it plays out, fails, is stopped, another voice is played, or the
// preview goes). The window only forwards its buttons and shows the state.
//
// All calls come from one thread, the owner's. The player's notices come from
// GStreamer's threads to the IVoiceNotifyOwner set with SetNotifyOwner, which
// must only hand their instance value over to the owner's thread, where it goes
// to OnNotify.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Message.h"
#include "voice/VoicePlayer.h"

namespace jibeloom {

// A voice copied out into a temporary file for playing, or why it was not.
struct VoiceCopy {
    std::string path;  // the copy, when made
    CMessage reason;   // why there is none

    explicit operator bool() const { return !path.empty(); }
};

// Where the preview finds voices: the game's archive, in the program.
class IVoiceArchive {
public:
    virtual ~IVoiceArchive() = default;
    // The archive holds voice `voiceId`.
    virtual bool HasVoice(int voiceId) const = 0;
    // Why no voice at all can be taken from it (it could not be opened, say),
    // none when it is there to be read.
    virtual std::optional<CMessage> Unavailable() const { return std::nullopt; }
    // What the user reads of a voice it does not hold, in the archive's own words.
    virtual CMessage MissingVoiceMessage(int voiceId) const = 0;
    // Copies voice `voiceId` into a temporary file of the archive's own.
    virtual VoiceCopy CopyVoice(int voiceId) = 0;
    // Removes every copy made so far, silently.
    virtual void RemoveCopies() = 0;
};

// The one notice of a voice's playback: it ended by itself, or, played in
// the background (CBackgroundPreview), it did not start at all.
struct VoiceEnded {
    int voiceId = -1;
    PlaybackEnd reason = PlaybackEnd::Finished;
    // Why it never played; none for one that played.
    std::optional<CMessage> notPlayed;

    // What the user is to read of it; none for a voice that played to its end.
    std::optional<CMessage> Message() const;
};

// What Play did: the voice plays, or the message that says why not.
struct VoicePlayResult {
    bool playing = false;
    std::optional<CMessage> message;  // when not playing

    explicit operator bool() const { return playing; }
};

class CVoicePreview {
public:
    // output as for CVoicePlayer. The archive must outlive the preview.
    explicit CVoicePreview(IVoiceArchive& archive, VoiceOutput output = {});
    // Stops, and the copy goes.
    ~CVoicePreview();
    CVoicePreview(const CVoicePreview&) = delete;
    CVoicePreview& operator=(const CVoicePreview&) = delete;

    // Plays voice `voiceId`. An archive that is unavailable says why, a voice
    // it lacks says so, and either leaves the one playing alone; otherwise
    // the one playing goes, with its copy, before the next is copied out
    // under what may be the same name. A voice that cannot be played leaves
    // no copy behind; one whose header is damaged is named by its ID.
    VoicePlayResult Play(int voiceId);
    // Play in two steps: everything but the start of the sound, then the start.
    // Run does nothing when Prepare did not succeed.
    VoicePlayResult Prepare(int voiceId);
    void Run();
    // Ends the playback and removes the copy; nothing happens when nothing plays.
    void Stop();
    // Who is told of the ends of the playbacks that Play starts from now on
    // (nullptr: nobody). A voice playing is stopped first, so that the one
    // told before hears nothing more. It must outlive its playbacks.
    void SetNotifyOwner(IVoiceNotifyOwner* notify);
    // With the instance value of a notice, on the owner's thread: the end of
    // the current voice's playback, after which it is stopped and its copy is
    // gone. None for a notice of a pipeline already replaced or released, and
    // while the voice plays on.
    std::optional<VoiceEnded> OnNotify(std::uintptr_t instance);

    // The voice being played; none while nothing plays.
    std::optional<int> PlayingVoice() const { return m_playingVoice; }
    bool IsLoaded() const { return m_player && m_player->IsLoaded(); }
    // The player, made on first need; nothing of the sound system loads with it.
    CVoicePlayer& Player();

private:
    IVoiceArchive& m_archive;
    IVoiceNotifyOwner* m_pNotify = nullptr;
    VoiceOutput m_output;
    std::optional<CVoicePlayer> m_player;
    std::optional<int> m_playingVoice;
};

}  // namespace jibeloom
