#pragma once
// The main window: the twelve taunt slots in three groups, the voice list with
// the text of the selected line, Play and Stop, under the File and About menus.

#include <QDialog>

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
#include "voice/VoiceLineTable.h"
#include "voice/VoicePlayer.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace jibeloom {

class CTauntApp;
class IPrompts;

inline constexpr int IDD_TAUNT_DIALOG = 102;
inline constexpr int IDC_VOICE_TEXT = 1002;
inline constexpr int IDC_VOICE_LIST = 1003;
inline constexpr int IDC_PLAY = 1011;
inline constexpr int IDC_STOP = 1019;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PREFERENCES = 32772;
inline constexpr int ID_FILE_EXIT = 32773;
inline constexpr int ID_APP_ABOUT = 57664;
// The About item of the window menu, where the platform has one to extend.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr const char* kAboutMenuText = "&About Jibeloom...";

inline constexpr const char* kFirstRunMessage =
    "You're running Jibeloom for the First Time.\r\nPlease locate your Vantelle Folder.";
inline constexpr const char* kSavedMessage = "Taunt Settings Applied to 'Vantelle'!";
inline constexpr const char* kNoWavMessage = "Could not locate WAV File in VANTELLE2.REZ";

// The slot texts live in the CTauntSlots base, which the taunt reader and
// writer reach through their back pointer.
class CTauntDlg : public QDialog, public CTauntSlots, public IVoiceNotifyOwner {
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
    void OnFileSave();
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
    CVoicePlayer& Player();
    bool IsPlayerLoaded() const { return m_player && m_player->IsLoaded(); }

    QComboBox* m_cbVoiceList = nullptr;
    std::string m_strVoiceText;
    std::optional<CVoicePlayer> m_player;
    CRezCatalog m_catalog;
    CTauntConfig m_config;

    // The OK action: controls to members, then the window ends.
    void accept() override;
    // Every way out ends playback and removes the temporary voice files.
    void done(int result) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    void CreateControls();
    void CreateMenus();
    void ExtendSystemMenu();
    void StopPlayback();
    void ShowCatalogReports();
    void FinishArchiveLoad();
    void Message(const QString& text);
    QWidget* PromptOwner();

    CTauntApp& m_app;
    IPrompts& m_prompts;
    const CVoiceLineTable& m_table;
    std::string m_strAudioSink;
    bool m_bPainted = false;
    // The start-up catalogue load, run while the window is built, and the
    // reports it made meanwhile, shown once the set-up reaches that step.
    std::vector<std::string> m_aEarlyReports;
    std::future<void> m_archiveLoad;
    std::array<QLineEdit*, kTauntSlotCount> m_edits{};
    std::array<QPushButton*, kTauntSlotCount> m_buttons{};
    QPlainTextEdit* m_editVoiceText = nullptr;
    bool m_bInitDone = false;
};

}  // namespace jibeloom
