#include "ui/TauntDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <utility>
#include <vector>

#include "app/GameFolder.h"
#include "app/Preferences.h"
#include "app/TauntApp.h"
#include "ui/AboutDlg.h"
#include "ui/MessageText.h"
#include "ui/Prompts.h"
#include "ui/TauntDlgText.h"
#include "ui/TauntSlotControls.h"
#include "ui/VoiceListModel.h"
#include "ui/VoiceNotifyEvent.h"
#include "voice/Background.h"

namespace jibeloom {

CTauntDlg::CTauntDlg(CTauntApp& app, IPrompts& prompts, const CVoiceLineTable& table,
                     std::string audioSink)
    : QDialog(nullptr),
      m_app(app),
      m_prompts(prompts),
      m_table(table),
      m_preview(m_voices, *this, std::move(audioSink)) {
    // With the game folder known, the archive is catalogued while the window is
    // built. Nothing else touches the catalogue until OnInitDialog waits for it.
    if (!m_app.m_strGameFolder.empty()) {
        // With no thread to spare, the set-up's wait for it loads the archive, in its turn.
        m_archiveLoad =
            RunInBackground([this, folder = m_app.m_strGameFolder] { return LoadGame(folder); });
    }

    setObjectName(QStringLiteral("tauntDialog"));
    // The desktop shows the mark of unsaved edits where [*] stands.
    setWindowTitle(QStringLiteral("Jibeloom[*]"));
    // The program's main window: in the task bar, resizable, with its boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    CreateControls();
    CreateMenus();
    // Above the slots, where the user looks first; the window grows by its
    // line while it shows.
    m_noGameFolder = new QLabel(tr(kNoGameFolderText), this);
    m_noGameFolder->setObjectName(QStringLiteral("noGameFolder"));
    m_noGameFolder->setContentsMargins(fontMetrics().averageCharWidth() * 2, 4, 0, 0);
    m_noGameFolder->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->insertWidget(0, m_noGameFolder);
    }
    CreateVoiceIdMarks();
    CreateStatusLine();
}

void CTauntDlg::CreateVoiceIdMarks() {
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        QAction* mark = m_edits[slot]->addAction(warning, QLineEdit::TrailingPosition);
        mark->setObjectName(QStringLiteral("voiceIdMark") + ToQt(kTauntSlots[slot].name).toUpper());
        mark->setVisible(false);
        m_voiceIdMarks[slot] = mark;
        // Typed, read from the file or set by a button: every change of the text.
        connect(m_edits[slot], &QLineEdit::textChanged, this,
                [this, slot] { ShowVoiceIdMark(slot); });
    }
}

void CTauntDlg::ShowVoiceIdMark(std::size_t slot) {
    // Marked, not refused: the file may hold such an ID already, and it is saved as it is.
    const std::string text = m_edits[slot]->text().toStdString();
    const bool marked = !text.empty() && !m_table.IsVoiceLineId(text);
    m_voiceIdMarks[slot]->setToolTip(marked ? TranslateMessage(NoVoiceLineText(text)) : QString());
    m_voiceIdMarks[slot]->setVisible(marked);
}

void CTauntDlg::CreateStatusLine() {
    m_statusLine = new QStatusBar(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setSizeGripEnabled(false);
    // A larger window's height is the voice text's, not the status line's.
    m_statusLine->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->addWidget(m_statusLine);
    }
    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(QStringLiteral("statusTimer"));
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(kStatusMessageMs);
    connect(m_statusTimer, &QTimer::timeout, m_statusLine, &QStatusBar::clearMessage);
}

void CTauntDlg::ShowStatus(const QString& text) {
    m_statusLine->showMessage(text);
    m_statusTimer->start();
}

CTauntDlg::~CTauntDlg() {
    // A load that never started stays undone; one under way must end before the catalogue goes.
    WaitIfStarted(m_archiveLoad);
    StopPlayback();
}

void CTauntDlg::FinishArchiveLoad() {
    LoadedGame loaded = m_archiveLoad.get();
    ApplySubtitles(std::move(loaded.subtitles));
    MarkMissingVoices(loaded.report);
    ShowReport(loaded.report);
}

CTauntDlg::LoadedGame CTauntDlg::LoadGame(const std::string& gameFolder) {
    LoadedGame loaded;
    loaded.report = m_catalog.LoadArchive(gameFolder);
    loaded.subtitles = FindGameSubtitles(gameFolder, m_catalog, m_table);
    return loaded;
}

void CTauntDlg::LoadGameAndReport(const std::string& gameFolder) {
    LoadedGame loaded = LoadGame(gameFolder);
    ShowReport(loaded.report);
    ApplySubtitles(std::move(loaded.subtitles));
    MarkMissingVoices(loaded.report);
}

void CTauntDlg::MarkMissingVoices(const RezLoadReport& report) {
    auto* model = qobject_cast<CVoiceListModel*>(m_cbVoiceList->model());
    if (model == nullptr) {
        return;
    }
    // An archive that could not be opened says nothing of its voices, and the
    // catalogue still holds the previous one's: no row is marked.
    if (report.outcome == RezLoadReport::Outcome::CannotOpen) {
        model->ClearMissingVoices();
        return;
    }
    model->MarkMissingVoices([this](int voiceId) { return m_voices.HasVoice(voiceId); },
                             ToQt(m_catalog.ArchiveFileName()));
}

void CTauntDlg::ShowGameFolderState() {
    const std::string& folder = m_app.m_strGameFolder;
    m_noGameFolder->setVisible(folder.empty() || !HoldsGameFiles(folder));
}

void CTauntDlg::ShowReport(const RezLoadReport& report) {
    for (const std::string& text : report.messages) {
        Message(TranslateMessage(text));
    }
}

void CTauntDlg::ApplySubtitles(CGameSubtitles subtitles) {
    if (!subtitles.table && !m_subtitles.table) {
        return;  // the built-in texts before and after
    }
    m_subtitles = std::move(subtitles);
    if (auto* model = qobject_cast<CVoiceListModel*>(m_cbVoiceList->model())) {
        model->ReplaceTexts(FillVoiceList(Table()));
    }
    if (m_cbVoiceList->currentIndex() >= 0) {
        OnSelchangeVoiceList();
    }
}

bool CTauntDlg::OnInitDialog() {
    if (m_bInitDone) {
        return true;
    }
    m_bInitDone = true;

    ExtendSystemMenu();
    RestoreWindowPlace();

    // One model for the whole list: no per-entry insertion at start-up.
    auto* model = new CVoiceListModel(FillVoiceList(m_table), m_cbVoiceList);
    m_cbVoiceList->setModel(model);
    m_cbVoiceList->setCurrentIndex(-1);
    m_cbVoiceList->setEditText(QString());

    // What the start-up could not do with the setting comes first: it explains what follows.
    for (const std::string& notice : m_app.m_aNotices) {
        Message(TranslateMessage(notice));
    }
    m_app.m_aNotices.clear();

    if (m_archiveLoad.valid()) {
        FinishArchiveLoad();
    } else if (!m_app.m_strGameFolder.empty()) {
        LoadGameAndReport(m_app.m_strGameFolder);
    } else {
        Message(tr(kFirstRunMessage));
        ChooseGameFolder();
    }

    ReadTaunts();
    ShowGameFolderState();

    // The first tab stop; its focus selects slot DM0's voice once the window is active.
    m_edits[0]->setFocus(Qt::TabFocusReason);
    return true;
}

int CTauntDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTauntDlg::PostVoiceNotify(std::uintptr_t instance) {
    QCoreApplication::postEvent(this, new CVoiceNotifyEvent(instance));
}

int CTauntDlg::GetSelectedVoiceId() const {
    const int index = m_cbVoiceList->currentIndex();
    if (index < 0) {
        return -1;
    }
    const QVariant id = m_cbVoiceList->itemData(index, CVoiceListModel::kVoiceIdRole);
    return id.isValid() ? id.toInt() : -1;
}

void CTauntDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strVoiceText = m_editVoiceText->toPlainText().toStdString();
        for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
            m_taunts.Slot(slot) = m_edits[slot]->text().toStdString();
        }
        return;
    }
    // Only changed texts are set, so the caret of an edit being typed in stays put.
    const QString voiceText = QString::fromStdString(m_strVoiceText);
    if (m_editVoiceText->toPlainText() != voiceText) {
        m_editVoiceText->setPlainText(voiceText);
    }
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QString value = QString::fromStdString(m_taunts.Slot(slot));
        if (m_edits[slot]->text() != value) {
            m_edits[slot]->setText(value);
        }
    }
    ShowModified();
}

void CTauntDlg::OnSelchangeVoiceList() {
    m_strVoiceText = Table().Lookup(GetSelectedVoiceId()).value_or(std::string_view());
    UpdateData(false);
}

void CTauntDlg::OnSetTaunt(std::size_t slot) {
    const int id = GetSelectedVoiceId();
    // With nothing selected the slot keeps its value rather than becoming "-1".
    if (id < 0) {
        return;
    }
    m_taunts.Slot(slot) = std::to_string(id);
    // Through the edit's undo history, so that Ctrl+Z there takes it back as it does typing.
    QLineEdit* edit = m_edits[slot];
    const QString value = QString::number(id);
    if (edit->text() != value) {
        edit->selectAll();
        edit->insert(value);
        edit->deselect();
    }
    UpdateData(false);
}

void CTauntDlg::ShowModified() {
    setWindowModified(IsModified());
}

void CTauntDlg::OnSetfocusEdit(std::size_t slot) {
    // An empty slot would match the first entry; it leaves the selection alone instead.
    const std::string& prefix = m_taunts.Slot(slot);
    if (!prefix.empty()) {
        const int found =
            m_cbVoiceList->findText(QString::fromStdString(prefix), Qt::MatchStartsWith);
        if (found >= 0 && found != m_cbVoiceList->currentIndex()) {
            // The list's change signal shows the new voice's line.
            m_cbVoiceList->setCurrentIndex(found);
            return;
        }
        if (found >= 0) {
            // Same entry: the field may still hold what was typed into it.
            const QString entry = m_cbVoiceList->itemText(found);
            if (m_cbVoiceList->currentText() != entry) {
                m_cbVoiceList->setEditText(entry);
            }
        }
    }
    OnSelchangeVoiceList();
}

void CTauntDlg::ReadTaunts() {
    // Only what this folder's file holds: no value of another folder stays behind.
    CTauntLoadResult loaded = m_config.LoadTaunts(m_app.m_strGameFolder);
    m_taunts = loaded.taunts.value_or(CTauntSlots());
    // A missing file is no news; one that is there but unusable is.
    if (!loaded.taunts && loaded.foundFile) {
        Message(TranslateMessage(loaded.error));
    }
    m_baseline.Take(m_taunts);
    UpdateData(false);
}

bool CTauntDlg::IsModified() const {
    return m_baseline.IsModified(m_taunts);
}

bool CTauntDlg::OnFileSave() {
    const bool saved = SaveTaunts(true);
    ShowModified();
    return saved;
}

bool CTauntDlg::SaveTaunts(bool confirm) {
    // Only what the user changed: the game may have written the file since it was read.
    const CTauntSlotMask changed = m_baseline.Changed(m_taunts);
    CTauntSlotMask noVoiceLine;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const std::string& value = m_taunts.Slot(slot);
        noVoiceLine.set(slot,
                        changed.test(slot) && !value.empty() && !m_table.IsVoiceLineId(value));
    }
    const CTauntSaveResult save = m_config.SaveTaunts(m_app.m_strGameFolder, m_taunts, changed);
    if (!save.saved) {
        // An earlier save's confirmation is no longer the news.
        m_statusTimer->stop();
        m_statusLine->clearMessage();
        const std::string reason = TauntSaveErrorText(save);
        Message(TranslateMessage(reason.empty() ? std::string(kNotSavedMessage) : reason));
        return false;
    }
    // The window shows the file as it now is, the game's changes included.
    if (save.taunts) {
        m_taunts = *save.taunts;
    }
    m_baseline.Take(m_taunts);
    UpdateData(false);
    // What did not reach the file is said in a box, even when no confirmation
    // is wanted; a save that wrote everything needs no box to dismiss.
    const std::vector<std::string> notes = TauntSaveNoteTexts(save, noVoiceLine);
    if (notes.empty()) {
        if (confirm) {
            ShowStatus(TranslateMessage(kSavedMessage));
        }
        return true;
    }
    QStringList lines;
    if (confirm) {
        lines << TranslateMessage(kSavedMessage);
    }
    for (const std::string& note : notes) {
        lines << TranslateMessage(note);
    }
    Message(lines.join(QLatin1Char('\n')));
    return true;
}

bool CTauntDlg::LeaveEdits() {
    return LeaveTauntEdits(
        IsModified(),
        [this] {
            return m_prompts.AskSaveChanges(PromptOwner(), TranslateMessage(kSaveChangesQuestion));
        },
        [this] { return SaveTaunts(false); });
}

void CTauntDlg::OnFileExit() {
    accept();
}

bool CTauntDlg::ChooseGameFolder() {
    std::unique_ptr<IFolderPicker> picker = m_prompts.MakeFolderPicker(PromptOwner());
    const std::string before = m_app.m_strGameFolder;
    bool changed = false;
    RunPreferences(
        *picker, m_app, [this](const std::string& gameFolder) { LoadGameAndReport(gameFolder); },
        [this, &before, &changed](const std::string& gameFolder) {
            // The same folder again keeps the edits; another one asks for them first.
            changed = gameFolder != before;
            return !changed || !m_bInitDone || LeaveEdits();
        },
        [this](const std::string& message) { Message(TranslateMessage(message)); },
        [this](const std::string& question) {
            return m_prompts.AskYesNo(PromptOwner(), TranslateMessage(question));
        });
    return changed && m_app.m_strGameFolder != before;
}

void CTauntDlg::OnFilePreferences() {
    // The selection stays; a slot's voice is selected again when its edit next
    // gets the focus, as after any box.
    if (ChooseGameFolder() && m_bInitDone) {  // else the set-up reads them
        ReadTaunts();
    }
    if (m_bInitDone) {
        ShowGameFolderState();
    }
    // A save asked for on the way to another folder may have been all that happened.
    ShowModified();
}

void CTauntDlg::OnAppAbout() {
    CAboutDlg about(this, TranslateMessage(m_subtitles.Credit()));
    about.exec();
}

void CTauntDlg::OnPlay() {
    const int voiceId = GetSelectedVoiceId();
    if (voiceId < 0) {
        Message(tr(kNoVoiceSelectedMessage));
        return;
    }
    const VoicePlayResult played = m_preview.Play(voiceId);
    ShowPlayState();
    if (!played && !played.message.empty()) {
        Message(TranslateMessage(played.message));
    }
}

void CTauntDlg::OnStop() {
    StopPlayback();
}

void CTauntDlg::OnVoiceNotify(std::uintptr_t instance) {
    const std::optional<VoiceEnded> ended = m_preview.OnNotify(instance);
    if (!ended) {
        return;
    }
    ShowPlayState();
    const std::string text = ended->Message();
    if (!text.empty()) {
        Message(TranslateMessage(text));
    }
}

void CTauntDlg::StopPlayback() {
    m_preview.Stop();
    ShowPlayState();
}

void CTauntDlg::ShowPlayState() {
    if (m_playStatus == nullptr) {
        return;
    }
    if (const std::optional<int> voiceId = m_preview.PlayingVoice()) {
        m_playStatus->setText(tr("Playing %1").arg(*voiceId));
    } else {
        m_playStatus->clear();
    }
}

void CTauntDlg::Message(const QString& text) {
    m_prompts.ShowMessage(PromptOwner(), text);
}

QWidget* CTauntDlg::PromptOwner() {
    return isVisible() ? this : nullptr;
}

}  // namespace jibeloom
