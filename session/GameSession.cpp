#include "session/GameSession.h"

#include <utility>

#include "app/GameFolder.h"
#include "base/Background.h"
#include "session/SlotTexts.h"

namespace jibeloom {

CGameSession::CGameSession() : CGameSession(Options()) {}

// The built-in table is kept by pointer, so one passed in the options must outlive the session.
CGameSession::CGameSession(Options options)
    : m_pBuiltIn(options.builtIn != nullptr ? options.builtIn : &CVoiceLineTable::BuiltIn()),
      m_config(std::move(options.config)),
      m_preview(m_voices, std::move(options.audioSink)) {}

CGameSession::~CGameSession() {
    // A load that never started stays undone; one under way must end before the catalogue goes.
    WaitIfStarted(m_pendingLoad);
    m_preview.Stop();
}

bool CGameSession::HoldsGame() const {
    return !m_strGameFolder.empty() && HoldsGameFiles(m_strGameFolder);
}

// Changes only the folder that later reads and saves use; catalogue, subtitles and slots stay as
// they are.
void CGameSession::SetGameFolder(std::string folder) {
    m_strGameFolder = std::move(folder);
}

void CGameSession::BeginLoad(std::string folder) {
    // Two loads must not work on m_catalog at once.
    WaitIfStarted(m_pendingLoad);
    m_strPendingFolder = std::move(folder);
    // With no thread to spare, the load runs when it is taken.
    m_pendingLoad =
        RunInBackground([this, pending = m_strPendingFolder] { return LoadGame(pending); });
}

// May run on another thread. The subtitles are handed back rather than stored, so VoiceLines()
// keeps giving the former texts until Load() takes the result.
CGameSession::LoadedGame CGameSession::LoadGame(const std::string& folder) {
    LoadedGame loaded;
    loaded.report = m_catalog.LoadArchive(folder);
    loaded.subtitles = FindGameSubtitles(folder, m_catalog, *m_pBuiltIn);
    return loaded;
}

CGameLoaded CGameSession::Load(std::string folder) {
    // The catalogue changes: nothing of the old one may be playing or copied out.
    m_preview.StopAndWait();
    LoadedGame loaded;
    if (m_pendingLoad.valid() && folder == m_strPendingFolder) {
        loaded = m_pendingLoad.get();
    } else {
        WaitIfStarted(m_pendingLoad);
        m_pendingLoad = {};
        loaded = LoadGame(folder);
    }
    m_strPendingFolder.clear();
    m_strGameFolder = std::move(folder);
    CGameLoaded result;
    result.textsChanged = TakeSubtitles(std::move(loaded.subtitles));
    result.report = std::move(loaded.report);
    return result;
}

// Tells whether the texts may have changed. Going from a game's table to none counts, as the
// built-in texts come back; so does one table replacing another, without comparing them.
bool CGameSession::TakeSubtitles(CGameSubtitles subtitles) {
    if (!subtitles.table && !m_subtitles.table) {
        return false;  // the built-in texts before and after
    }
    m_subtitles = std::move(subtitles);
    return true;
}

CTauntLoadResult CGameSession::ReadTaunts() {
    // Only what this folder's file holds: no value of another folder stays behind.
    CTauntLoadResult loaded = m_config.LoadTaunts(m_strGameFolder);
    m_taunts = loaded.taunts.value_or(CTauntSlots());
    m_linesRead = loaded.lines;
    m_baseline.Remember(m_taunts);
    return loaded;
}

CGameOpened CGameSession::Open(std::string folder) {
    CGameOpened opened;
    opened.loaded = Load(std::move(folder));
    opened.messages = opened.loaded.report.messages;
    const CTauntLoadResult read = ReadTaunts();
    // A missing file is no news; one that is there but unusable is.
    if (!read.taunts && read.foundFile && read.error) {
        opened.messages.push_back(*read.error);
    }
    return opened;
}

void CGameSession::SetTaunt(std::size_t slot, std::string value) {
    m_taunts.Slot(slot) = std::move(value);
}

bool CGameSession::IsModified() const {
    return m_baseline.IsModified(m_taunts);
}

CTauntSlotMask CGameSession::ModifiedSlots() const {
    return m_baseline.Changed(m_taunts);
}

CTauntSlotMask CGameSession::NoVoiceLineSlots() const {
    const CTauntSlotMask changed = ModifiedSlots();
    CTauntSlotMask slots;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const std::string& value = m_taunts.Slot(slot);
        slots.set(slot, changed.test(slot) && !value.empty() && !IsVoiceLineId(value));
    }
    return slots;
}

CGameSaved CGameSession::Save() {
    // Only what the user changed: the game may have written the file since it was read.
    const CTauntSlotMask changed = ModifiedSlots();
    CGameSaved saved;
    saved.noVoiceLine = NoVoiceLineSlots();
    saved.result = m_config.SaveTaunts(m_strGameFolder, m_taunts, changed, m_linesRead);
    if (saved.result.saved) {
        m_linesRead = saved.result.lines;
        // The slots are the file as it now is, the game's changes included.
        if (saved.result.taunts) {
            m_taunts = *saved.result.taunts;
        }
        m_baseline.Remember(m_taunts);
    }
    return saved;
}

std::vector<CMessage> CGameSaved::Messages() const {
    std::vector<CMessage> messages = TauntSaveNotes(result, noVoiceLine);
    if (!result.saved && messages.empty()) {
        messages.push_back(TauntSaveError(result).value_or(NotSavedMessage()));
    }
    return messages;
}

const CVoiceLineTable& CGameSession::VoiceLines() const {
    return m_subtitles.table ? *m_subtitles.table : *m_pBuiltIn;
}

std::string_view CGameSession::VoiceText(int voiceId) const {
    return VoiceLines().Lookup(voiceId).value_or(std::string_view());
}

// Asks the built-in table even when the game brings its own subtitles, unlike VoiceText().
bool CGameSession::IsVoiceLineId(std::string_view text) const {
    return m_pBuiltIn->IsVoiceLineId(text);
}

void CGameSession::WaitForLoad() const {
    WaitIfStarted(m_pendingLoad);
}

// Waiting keeps playback from starting while LoadGame() is changing the catalogue.
VoicePlayResult CGameSession::Play(int voiceId) {
    WaitForLoad();
    return m_preview.Play(voiceId);
}

VoicePlayResult CGameSession::StartPlay(int voiceId) {
    WaitForLoad();
    return m_preview.Start(voiceId);
}

void CGameSession::Stop() {
    WaitForLoad();
    m_preview.Stop();
}

void CGameSession::EndAtOnce() {
    WaitForLoad();
    m_preview.StopAndWait();
    m_catalog.RemoveTempFolder();
}

double CGameSession::PlayingDuration() {
    return m_preview.Duration();
}

void CGameSession::SetPlaybackNotify(IVoiceNotifyOwner* notify) {
    WaitForLoad();
    m_preview.SetNotifyOwner(notify);
}

std::optional<VoiceEnded> CGameSession::OnVoiceNotify(std::uintptr_t instance) {
    return m_preview.OnNotify(instance);
}

}  // namespace jibeloom
