#pragma once
// The main window: the twelve taunt slots in three groups, the voice list with
// the text of the selected line, Play and Stop, under the File and Help menus.

#include <QIcon>
#include <QMainWindow>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/TauntApp.h"
#include "app/UnsavedRecord.h"
#include "config/TauntSlots.h"
#include "front/PlaybackEvents.h"
#include "session/GameSession.h"
#include "session/SlotTexts.h"
#include "ui/Prompts.h"
#include "ui/UnsavedTaunts.h"
#include "ui/WindowFileClock.h"
#include "voice/VoiceLineTable.h"

class QAction;
class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace jibeloom {

class CGameFolderLabel;
class CVoiceFinder;

// The About item of the window menu, where the platform has one to extend;
// on the menu bar it is Help > About Jibeloom.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr const char* kAboutMenuText =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "&About Jibeloom...");

// The first start's message, two lines that the window joins.
inline constexpr const char* kFirstRunLines[] = {
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "You're running Jibeloom for the First Time."),
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg",
                      "Please locate your Vantelle Folder: the folder that holds autoexec.cfg and "
                      "Vantelle2.rez."),
};
// The window's line while it has no game folder to work on.
inline constexpr const char* kNoGameFolderText =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "No game folder: choose it with File > Preferences");
inline constexpr const char* kNoVoiceSelectedMessage =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "No voice is selected.");
// How long the status line shows a message such as a save's confirmation.
inline constexpr int kStatusMessageMs = 5000;
// How long after the first edit not yet recorded the record of unsaved
// taunts is written: at most once in this time, not for every key.
inline constexpr int kUnsavedRecordDelayMs = 1000;
// The question at the start on a folder whose last window ended with edits
// not saved; %1 lists them ("Death Match Taunt 2 = 10077, ...").
inline constexpr const char* kRestoreUnsavedQuestion = QT_TRANSLATE_NOOP(
    "jibeloom::CTauntDlg", "Jibeloom ended with unsaved taunts: %1. Restore them?");

// A view of one game session: the window shows the session's slots, voice
// lines and playback, and hands it what the user does.
class CTauntDlg : public QMainWindow {
    Q_OBJECT
public:
    // The window opens `start`'s folder (loading it while the window is built)
    // and tells its notices first. A save that finds the file being written
    // waits by `fileClock`, the system's clock when none.
    CTauntDlg(CTauntApp& app, IPrompts& prompts, CSettledGameFolder start = {},
              const CVoiceLineTable& table = CVoiceLineTable::BuiltIn(), std::string audioSink = {},
              IFileClock* fileClock = nullptr);
    ~CTauntDlg() override;

    // Opens the game folder (asking for it on a first run) and shows it.
    // Runs once, before the window is shown. The voice list is filled later,
    // once the window is on screen.
    void OnInitDialog();
    // The voice list holds its entries: filled once, right after the
    // window's first paint. Until then what needs the list (a slot's focus,
    // the keys typed into the voice field, Play, Stop and the Taunt buttons)
    // is kept and done then, in the order it came.
    bool IsVoiceListFilled() const { return m_bListFilled; }

    // Handlers. A slot's are one each for all twelve, indexed in storage order.
    void OnSelchangeVoiceList();
    void OnSetTaunt(std::size_t slot);
    void OnSetfocusEdit(std::size_t slot);
    // Saves and confirms; false, after saying why, when the file was not written.
    bool OnFileSave();
    void OnFileExit();
    void OnFilePreferences();
    void OnAppAbout();
    void OnPlay();
    void OnStop();
    void OnPlaybackEnded(const VoiceEnded& ended);

    // The voice ID of the list's selection, -1 when nothing is selected.
    int GetSelectedVoiceId() const;
    // The edits show the session's slots again (after the session's slots
    // were set other than through them).
    void ShowTaunts();

    // What the window shows: the game folder, its slots, voices and playback.
    CGameSession& Session() { return m_session; }
    QComboBox* VoiceList() const { return m_cbVoiceList; }
    // What tells the window of the end of the session's playback.
    CPlaybackEvents& Playback() { return m_playback; }

    // For an end by a signal: playback stops and the temporary files and
    // folder go, as on File > Exit, with nothing asked and nothing saved. The
    // unsaved edits are kept for the next start on the folder.
    void EndAtOnce();

    // Every way out (File > Exit, Ctrl+Q, the close box) ends playback and
    // removes the temporary voice files. Ends the window without asking: the
    // question about unsaved edits belongs to closing it.
    void EndWindow();

    CVoiceFinder* Finder() const { return m_finder; }

protected:
    // The window ends unless a save is under way or the user's answer keeps
    // the unsaved edits.
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    bool SaveTaunts(bool confirm);
    // Asks about unsaved edits; true when the user may go on.
    bool LeaveEdits();
    // The first start's steps: a folder chosen with the chooser, then taken.
    // True when another folder was opened.
    bool ChooseGameFolder();
    // The chooser, over `owner`, with the question about a folder without the game.
    std::optional<std::string> BrowseForGameFolder(QWidget* owner);
    // The edits left (when it is another folder), the folder stored and
    // opened. True when another folder was opened.
    bool TakeGameFolder(const std::string& folder);
    void CreateControls();
    void CreateMenus();
    // The list's one fill, its marks, and what waited for it.
    void FillVoiceListOnce();
    // Runs `action` now when the list is filled, else once it is.
    void WhenListFilled(std::function<void()> action);
    // Keeps the keys bound for the voice field until the fill.
    void HoldVoiceFieldKeys();
    // The window's size at its first run: the controls' room at the size
    // the window has always had in its font, more where they need it.
    QSize DefaultSize() const;
    // The place of the window's last run, on a screen there is now; and the
    // place kept for the next run.
    void RestoreWindowPlace();
    void StoreWindowPlace();
    // The title's mark of unsaved edits.
    void ShowModified();
    // The record of unsaved edits: written a moment after an edit, at once
    // before anything that may end the run, cleared when they are saved or
    // left; at the opening of a folder an earlier run's is offered back.
    void OnTauntEdited();
    void KeepUnsaved();
    void KeepUnsavedNow();
    void ForgetUnsaved();
    void OfferUnsaved();
    // The voice list's field shows its selection's entry again.
    void RestoreVoiceField();
    void ExtendSystemMenu();
    void StopPlayback();
    // The status line: the voice playing, if any.
    void ShowPlayState();
    // The warning mark of each slot edit, shown while its text names no voice line.
    void CreateVoiceIdMarks();
    void ShowVoiceIdMark(std::size_t slot);
    // The line at the window's foot, for news that needs no answer.
    void CreateStatusLine();
    // Shows `text` there for kStatusMessageMs, then the line is as before;
    // a screen reader is told it too.
    void ShowStatus(const QString& text);
    // The list's rows whose voice the archive lacks are marked after each
    // load that read the archive; a load that could not open it clears them.
    void MarkMissingVoices(const RezLoadReport& report);
    void ShowMissingVoices();
    // The "No game folder" line, shown while the folder is none or holds no
    // game, and the status line's note of the folder.
    void ShowGameFolderState();
    // What a load found: the list's texts and marks, then its messages.
    void ShowLoaded(const CGameLoaded& loaded);
    void ShowOpened(const CGameOpened& opened);
    // The text box shows the selected voice's line.
    void ShowVoiceText();
    void Message(const QString& text, IPrompts::Severity severity);
    // One of the core's messages, in the user's language, in a box.
    void Tell(const CMessage& message);
    // The core's messages, a box each.
    void Tell(const std::vector<CMessage>& messages);
    // Several of the core's messages in one box, a line each.
    void TellLines(const std::vector<CMessage>& messages);
    QWidget* PromptOwner();

    CTauntApp& m_app;
    IPrompts& m_prompts;
    // Told first at the set-up.
    std::vector<CMessage> m_aStartNotices;
    bool m_bPainted = false;
    bool m_bListFilled = false;
    // What came before the fill and waits for it, in order.
    std::vector<std::function<void()>> m_afterFill;
    // Installed on the application until the fill; holds the voice field's keys.
    QObject* m_keyHold = nullptr;
    // The last load read the archive: the list's rows it lacks are marked.
    bool m_bArchiveRead = false;
    std::array<QLineEdit*, kTauntSlotCount> m_edits{};
    std::array<QPushButton*, kTauntSlotCount> m_buttons{};
    // The Taunt buttons, among which the arrow keys move.
    QButtonGroup* m_tauntButtons = nullptr;
    QPlainTextEdit* m_editVoiceText = nullptr;
    QPushButton* m_play = nullptr;
    QLabel* m_playStatus = nullptr;
    QLabel* m_noGameFolder = nullptr;
    CGameFolderLabel* m_gameFolderLabel = nullptr;  // in the status line
    std::array<QAction*, kTauntSlotCount> m_voiceIdMarks{};
    QIcon m_warningIcon;  // the marks', looked up when the first one shows
    QStatusBar* m_statusLine = nullptr;
    QTimer* m_statusTimer = nullptr;  // ends the status line's message
    CUnsavedRecord m_unsaved;
    QTimer* m_unsavedTimer = nullptr;  // writes m_unsaved after the last edit
    CVoiceFinder* m_finder = nullptr;
    bool m_bInitDone = false;
    QComboBox* m_cbVoiceList = nullptr;
    // What the session's saves wait by, before the session.
    CWindowFileClock m_fileClock;
    // A save is under way (waiting, perhaps): no other starts, and the window stays.
    bool m_bSaving = false;
    // While a left-over record is offered back: it stays as it is until answered.
    bool m_bOfferingUnsaved = false;
    CGameSession m_session;
    // After the session, whose playback it tells of, and gone before it.
    CPlaybackEvents m_playback{m_session};
};

}  // namespace jibeloom
