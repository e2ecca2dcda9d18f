#pragma once
// One game folder as the user works on it: the archive's catalogue, the
// subtitles, the twelve taunt slots and what they were when last read or
// saved, and the voice preview. The window shows a session and the command
// line drives one; both only turn its answers into what they show. Standard
// C++, no toolkit.
//
// All calls come from one thread, the owner's, except the start-up load that
// BeginLoad runs beside it. The player's notices come from its own threads to
// the IVoiceNotifyOwner set with SetPlaybackNotify, which hands them back to
// the owner's thread, to OnVoiceNotify.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/TauntConfig.h"
#include "config/TauntSlots.h"
#include "rez/RezCatalog.h"
#include "session/TauntBaseline.h"
#include "voice/BackgroundPreview.h"
#include "voice/CatalogVoices.h"
#include "voice/GameSubtitles.h"
#include "voice/VoiceLineTable.h"
#include "voice/VoicePlayer.h"
#include "voice/VoicePreview.h"

namespace jibeloom {

// What loading a folder's game found: the archive's report (its messages
// first among what the user is told) and whether the voice lines' texts are
// others now.
struct CGameLoaded {
    RezLoadReport report;
    bool textsChanged = false;
};

// What opening a folder found, and what the user is to be told, in order:
// the archive's messages, then why its autoexec.cfg could not be read.
struct CGameOpened {
    CGameLoaded loaded;
    std::vector<CMessage> messages;
};

// What a save did, and what is to be told of it.
struct CGameSaved {
    CTauntSaveResult result;
    // The slots saved with an ID of no voice line.
    CTauntSlotMask noVoiceLine;

    explicit operator bool() const { return result.saved; }
    // What the user is told of it, a message a line. When it failed: why
    // (each slot whose value had no line to go to, else the reason). When it
    // went through: each slot whose value did not reach the file or names no
    // voice line, then what became of the file itself; nothing when it wrote
    // everything.
    std::vector<CMessage> Messages() const;
};

class CGameSession {
public:
    struct Options {
        // The texts of the voice lines where the game has no subtitles of its own.
        const CVoiceLineTable* builtIn = &CVoiceLineTable::BuiltIn();
        // As for CVoicePlayer; empty for the system's sound output.
        VoiceOutput audioSink;
        // How autoexec.cfg is read and saved.
        CTauntConfig::Options config;
    };

    CGameSession();
    explicit CGameSession(Options options);
    // Stops playback; a start-up load under way is waited for.
    ~CGameSession();
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    // The game folder; empty while there is none. Paths inside it are formed
    // by plain concatenation, so the program's own values end in a separator.
    const std::string& GameFolder() const { return m_strGameFolder; }
    // The folder holds the game's autoexec.cfg or archive.
    bool HoldsGame() const;
    // Takes `folder` as the game folder, reading nothing.
    void SetGameFolder(std::string folder);

    // Starts loading `folder`'s catalogue and subtitles on a thread of its
    // own, for the next Load or Open of that folder to take. Nothing else may
    // be asked of the catalogue until then.
    void BeginLoad(std::string folder);
    // The game folder becomes `folder`, and its archive is catalogued and its
    // subtitles searched (or the start-up load's result for it is taken).
    // The slots stay as they are.
    CGameLoaded Load(std::string folder);
    // Reads the game folder's taunts into the slots, which are then
    // unmodified; a file that is missing or cannot be read leaves them all
    // empty. The load's result says why.
    CTauntLoadResult ReadTaunts();
    // Load, then ReadTaunts: a folder as the window opens it.
    CGameOpened Open(std::string folder);

    // The slots as they are now, edits included.
    const CTauntSlots& Taunts() const { return m_taunts; }
    const std::string& Taunt(std::size_t slot) const { return m_taunts.Slot(slot); }
    void SetTaunt(std::size_t slot, std::string value);
    // The slots differ from what was last read or saved, and which.
    bool IsModified() const;
    CTauntSlotMask ModifiedSlots() const;
    // The modified slots that hold an ID of no voice line: what the next Save
    // would write of them is worth a question first.
    CTauntSlotMask NoVoiceLineSlots() const;

    // Writes the modified slots into the file as it is now, once no other
    // program is writing it (see kSettleQuiet). A file that lacks a taunt
    // line that the last read found, or any of the twelve when it has not
    // been read, is taken to be half-written for longer. After a save the
    // slots are the file's as it then is, the game's own changes included,
    // and unmodified; after a failure they stay as they were.
    CGameSaved Save();

    // The texts the voice lines are shown with: the game's subtitles where it
    // has them, else the built-in ones (empty: no subtitle).
    const CVoiceLineTable& VoiceLines() const;
    const CVoiceLineTable& BuiltInVoiceLines() const { return *m_pBuiltIn; }
    // The text of voice `voiceId`; empty for an ID of no voice line and for a
    // voice line without a subtitle.
    std::string_view VoiceText(int voiceId) const;
    // `text` is the ID of a voice line (CVoiceLineTable::IsVoiceLineId).
    bool IsVoiceLineId(std::string_view text) const;
    // The About box's line on where the subtitles come from; none for the built-in ones.
    std::optional<CMessage> SubtitleCredit() const { return m_subtitles.Credit(); }
    // The last load's archive holds voice `voiceId`.
    bool HasVoice(int voiceId) const { return m_voices.HasVoice(voiceId); }
    // The archive's name as found on disk, for messages.
    std::string ArchiveFileName() const { return m_catalog.ArchiveFileName(); }

    // Plays voice `voiceId`, the one playing first stopped, and waits until
    // it plays or is known not to (see CBackgroundPreview::Play).
    VoicePlayResult Play(int voiceId);
    // Play without waiting: the voice is prepared and started off this
    // thread, and should it not play, the notice says why (see
    // CBackgroundPreview::Start).
    VoicePlayResult StartPlay(int voiceId);
    // Ends the playback, or the one being prepared, at once; the copy goes.
    void Stop();
    // For an end at once (a signal, the program closing): playback stops and
    // every temporary file goes, with the private folder.
    void EndAtOnce();
    // The voice being played or prepared; none while nothing plays.
    std::optional<int> PlayingVoice() const { return m_preview.PlayingVoice(); }
    // The length of the voice playing, in seconds, as its header claims.
    double PlayingDuration();
    // Who hands the player's notices to the owner's thread (nullptr: nobody).
    // A voice playing is stopped first, so that no notice reaches the one before.
    void SetPlaybackNotify(IVoiceNotifyOwner* notify);
    // With a notice's instance value, on the owner's thread: the end of the
    // voice's playback, after which it is stopped and its copy is gone. None
    // for a notice of a playback that has since been replaced or stopped.
    std::optional<VoiceEnded> OnVoiceNotify(std::uintptr_t instance);
    // Starts loading the sound system in the background, so that a Play soon
    // after finds it ready; returns at once, and again does nothing. For when
    // a Play is likely: it takes memory and time that an idle run should not pay.
    void WarmUpPlayer() { CVoicePlayer::WarmUp(); }
    // A voice is loaded into the player (playing, or ended and not yet told),
    // once the playback work asked for so far is done.
    bool IsPlayerLoaded() { return m_preview.IsLoaded(); }

private:
    // Tests look inside through it (tests/session/SessionInternals.h).
    friend struct CGameSessionInternals;

    // What the start-up load, or a load, found.
    struct LoadedGame {
        RezLoadReport report;
        CGameSubtitles subtitles;
    };
    LoadedGame LoadGame(const std::string& folder);
    // A start-up load under way has ended: the preview's copies come from
    // the catalogue it fills.
    void WaitForLoad() const;
    // The subtitles become the voice lines' texts; true when they changed.
    bool TakeSubtitles(CGameSubtitles subtitles);

    const CVoiceLineTable* m_pBuiltIn;
    CTauntConfig m_config;
    std::string m_strGameFolder;
    // The folder whose start-up load m_pendingLoad is.
    std::string m_strPendingFolder;
    std::future<LoadedGame> m_pendingLoad;
    CGameSubtitles m_subtitles;
    CTauntSlots m_taunts;
    CTauntBaseline m_baseline;
    // The slots with a taunt line when the file was last read or saved. Until
    // it is read, all twelve: the game writes every one.
    CTauntSlotMask m_linesRead = CTauntSlotMask().set();
    CRezCatalog m_catalog;
    // After the catalogue, which its copies come from, and gone before it.
    CCatalogVoices m_voices{m_catalog};
    CBackgroundPreview m_preview;
};

}  // namespace jibeloom
