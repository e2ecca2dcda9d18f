#pragma once
// The main window: the twelve taunt slots in three groups, the voice list with
// the text of the selected line, Play and Stop, under the File and Help menus.

#include <QDialog>
#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "config/TauntConfig.h"
#include "config/TauntSlots.h"
#include "rez/RezCatalog.h"
#include "session/SlotTexts.h"
#include "ui/UnsavedTaunts.h"
#include "voice/CatalogVoices.h"
#include "voice/GameSubtitles.h"
#include "voice/VoiceLineTable.h"
#include "voice/VoicePlayer.h"
#include "voice/VoicePreview.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace jibeloom {

class CTauntApp;
class IPrompts;
class CVoiceFinder;

// The About item of the window menu, where the platform has one to extend;
// on the menu bar it is Help > About Jibeloom.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr const char* kAboutMenuText =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "&About Jibeloom...");

inline constexpr const char* kFirstRunMessage = QT_TRANSLATE_NOOP(
    "jibeloom::CTauntDlg",
    "You're running Jibeloom for the First Time.\r\nPlease locate your Vantelle Folder: the "
    "folder that holds autoexec.cfg and Vantelle2.rez.");
// The window's line while it has no game folder to work on.
inline constexpr const char* kNoGameFolderText =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "No game folder: choose it with File > Preferences");
inline constexpr const char* kNoVoiceSelectedMessage =
    QT_TRANSLATE_NOOP("jibeloom::CTauntDlg", "No voice is selected.");
// How long the status line shows a message such as a save's confirmation.
inline constexpr int kStatusMessageMs = 5000;

class CTauntDlg : public QDialog, public IVoiceNotifyOwner {
    Q_OBJECT
public:
    CTauntDlg(CTauntApp& app, IPrompts& prompts,
              const CVoiceLineTable& table = CVoiceLineTable::BuiltIn(),
              std::string audioSink = {});
    ~CTauntDlg() override;

    // Fills the list, settles the game folder (asking for it on a first run),
    // reads the taunts and shows them. Runs once, before the window is shown.
    bool OnInitDialog();
    // OnInitDialog, then the modal run; gives the dialog's result.
    int DoModal();

    // From GStreamer's threads: only posts an event to this window.
    void PostVoiceNotify(std::uintptr_t instance) override;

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
    void OnVoiceNotify(std::uintptr_t instance);

    // The voice ID of the list's selection, -1 when nothing is selected.
    int GetSelectedVoiceId() const;
    // Members to controls (false), or controls to members (true).
    void UpdateData(bool saveAndValidate);

    // The sound player, made on first need or right after the window's first
    // paint, so that GStreamer's start-up never delays the window.
    CVoicePlayer& Player() { return m_preview.Player(); }
    bool IsPlayerLoaded() const { return m_preview.IsLoaded(); }

    // The slot texts that the edits show; what is typed reaches them at once.
    CTauntSlots m_taunts;
    QComboBox* m_cbVoiceList = nullptr;
    std::string m_strVoiceText;
    CRezCatalog m_catalog;
    CTauntConfig m_config;

    // For an end by a signal: playback stops and the temporary files and
    // folder go, as on File > Exit, with nothing asked and nothing saved.
    void EndAtOnce();

    // The OK action: controls to members, then the window ends.
    void accept() override;
    // The Cancel action (Esc, the close box): the window ends unless unsaved
    // edits are kept by the user's answer.
    void reject() override;
    // Every way out ends playback and removes the temporary voice files. Ends
    // the window without asking: the question belongs to accept and reject.
    void done(int result) override;

    // The slots differ from what was last read or saved.
    bool IsModified() const;
    CVoiceFinder* Finder() const { return m_finder; }

    // How a control's edges follow the window's extra width and height, in
    // halves of it: {0, 0, 2, 0} takes all the extra width.
    struct Stretch {
        int left;
        int top;
        int right;
        int bottom;
    };

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // Reads the game folder's taunts into emptied slots; they are then unmodified.
    void ReadTaunts();
    bool SaveTaunts(bool confirm);
    // Asks about unsaved edits; true when the user may go on.
    bool LeaveEdits();
    // The folder chooser; true when another game folder was taken.
    bool ChooseGameFolder();
    void CreateControls();
    void CreateMenus();
    // The controls that follow the window's size, for a client area of `clientSize`.
    void PlaceControls(const QSize& clientSize);
    // The place of the window's last run, on a screen there is now; and the
    // place kept for the next run.
    void RestoreWindowPlace();
    void StoreWindowPlace();
    // The title's mark of unsaved edits.
    void ShowModified();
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
    // Shows `text` there for kStatusMessageMs, then the line is as before.
    void ShowStatus(const QString& text);
    void FinishArchiveLoad();
    // The list's rows whose voice the archive lacks are marked after each
    // load that read the archive; a load that could not open it clears them.
    void MarkMissingVoices(const RezLoadReport& report);
    // The "No game folder" line, shown while the folder is none or holds no game.
    void ShowGameFolderState();
    // What the start-up load found: the catalogue's report and the subtitles.
    struct LoadedGame {
        RezLoadReport report;
        CGameSubtitles subtitles;
    };
    // The archive's catalogue and the game's subtitles from `gameFolder`,
    // without a word to the user: for the load beside the window's set-up.
    LoadedGame LoadGame(const std::string& gameFolder);
    // The same, the catalogue's messages shown as soon as the archive is read,
    // then the subtitles and the list's marks applied.
    void LoadGameAndReport(const std::string& gameFolder);
    void ShowReport(const RezLoadReport& report);
    // The list's texts and the text box from the game's subtitles, or from
    // the built-in table when it has none: same entries, same selection.
    void ApplySubtitles(CGameSubtitles subtitles);
    // The table the list and the text box show.
    const CVoiceLineTable& Table() const {
        return m_subtitles.table ? *m_subtitles.table : m_table;
    }
    void Message(const QString& text);
    QWidget* PromptOwner();

    CTauntApp& m_app;
    IPrompts& m_prompts;
    const CVoiceLineTable& m_table;
    bool m_bPainted = false;
    // The start-up catalogue load and subtitle search, run while the window is built; its
    // report is shown once the set-up reaches that step.
    std::future<LoadedGame> m_archiveLoad;
    CGameSubtitles m_subtitles;
    QWidget* m_client = nullptr;
    struct PlacedControl {
        QWidget* widget;
        QRect rect;  // at the window's smallest size
        Stretch stretch;
    };
    std::vector<PlacedControl> m_aPlaced;
    std::array<QLineEdit*, kTauntSlotCount> m_edits{};
    std::array<QPushButton*, kTauntSlotCount> m_buttons{};
    QPlainTextEdit* m_editVoiceText = nullptr;
    QLabel* m_playStatus = nullptr;
    QLabel* m_noGameFolder = nullptr;
    std::array<QAction*, kTauntSlotCount> m_voiceIdMarks{};
    QStatusBar* m_statusLine = nullptr;
    QTimer* m_statusTimer = nullptr;  // ends the status line's message
    CVoiceFinder* m_finder = nullptr;
    CTauntBaseline m_baseline;
    bool m_bInitDone = false;
    // After the catalogue, which its copies come from, and gone before it.
    CCatalogVoices m_voices{m_catalog};
    CVoicePreview m_preview;
};

}  // namespace jibeloom
