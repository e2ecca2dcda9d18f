#include "ui/TauntDlg.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <utility>
#include <vector>

#include "app/GameInstall.h"
#include "app/InterruptedSaves.h"
#include "app/Preferences.h"
#include "base/Background.h"
#include "front/MessageText.h"
#include "front/SubtitleText.h"
#include "session/SlotTexts.h"
#include "ui/AboutDlg.h"
#include "ui/Accessibility.h"
#include "ui/GameFolderLabel.h"
#include "ui/PreferencesDlg.h"
#include "ui/Prompts.h"
#include "ui/TauntDlgText.h"
#include "ui/VoiceListModel.h"

namespace jibeloom {

namespace {

// The window's Yes/No question about a folder without the game, and its box
// for a folder that cannot be taken.
class PromptQuestion final : public IYesNoQuestion {
public:
    PromptQuestion(IPrompts& prompts, QWidget* owner) : m_prompts(prompts), m_owner(owner) {}
    bool Ask(const CMessage& question) override {
        return m_prompts.AskYesNo(m_owner, MessageText(question));
    }
    // A folder refused.
    void Tell(const CMessage& message) override {
        m_prompts.ShowMessage(m_owner, MessageText(message), PromptSeverity(message.severity));
    }
    void SetOwner(QWidget* owner) { m_owner = owner; }

private:
    IPrompts& m_prompts;
    QWidget* m_owner;
};

CGameSession::Options SessionOptions(const CVoiceLineTable& table, std::string audioSink,
                                     const CTauntApp& app, IFileClock& fileClock) {
    CGameSession::Options options;
    options.builtIn = &table;
    options.audioSink = std::move(audioSink);
    options.config.journalFolder = SaveJournalFolder(app.GetApplicationName());
    options.config.clock = &fileClock;
    return options;
}

}  // namespace

CTauntDlg::CTauntDlg(CTauntApp& app, IPrompts& prompts, CSettledGameFolder start,
                     const CVoiceLineTable& table, std::string audioSink, IFileClock* fileClock)
    : QMainWindow(nullptr),
      m_app(app),
      m_prompts(prompts),
      m_aStartNotices(std::move(start.notices)),
      m_unsaved(app.GetApplicationName()),
      m_fileClock(fileClock != nullptr ? *fileClock : CSystemFileClock::Instance()),
      m_session(SessionOptions(table, std::move(audioSink), app, m_fileClock)) {
    // With the game folder known, the archive is catalogued while the window is
    // built; OnInitDialog takes what it found.
    m_session.SetGameFolder(start.folder);
    if (!start.folder.empty()) {
        m_session.BeginLoad(std::move(start.folder));
    }
    connect(&m_playback, &CPlaybackEvents::playbackEnded, this, &CTauntDlg::OnPlaybackEnded);

    setObjectName(QStringLiteral("tauntDialog"));
    // The desktop shows the mark of unsaved edits where [*] stands.
    setWindowTitle(QStringLiteral("Jibeloom[*]"));

    InstallAccessibility();
    CreateControls();
    CreateMenus();
    CreateVoiceIdMarks();
    CreateStatusLine();
    resize(DefaultSize());
    HoldVoiceFieldKeys();
}

void CTauntDlg::CreateVoiceIdMarks() {
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        // Typed, read from the file or set by a button: every change of the text.
        connect(m_edits[slot], &QLineEdit::textChanged, this,
                [this, slot] { ShowVoiceIdMark(slot); });
    }
}

void CTauntDlg::ShowVoiceIdMark(std::size_t slot) {
    // Shown with the list: the icon's look-up in the theme need not delay the first paint.
    if (!m_bListFilled) {
        return;
    }
    // Marked, not refused: the file may hold such an ID already, and it is saved as it is.
    const std::string& text = m_session.Taunt(slot);
    const bool marked = !text.empty() && !m_session.IsVoiceLineId(text);
    QAction* mark = m_voiceIdMarks[slot];
    // Made when first needed: most runs never show one, and each is a
    // button in its edit.
    if (mark == nullptr) {
        if (!marked) {
            return;
        }
        if (m_warningIcon.isNull()) {
            m_warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        mark = m_edits[slot]->addAction(m_warningIcon, QLineEdit::TrailingPosition);
        mark->setObjectName(QStringLiteral("voiceIdMark") + ToQt(kTauntSlots[slot].name).toUpper());
        m_voiceIdMarks[slot] = mark;
    }
    const QString warning = marked ? MessageText(NoVoiceLineMessage(text)) : QString();
    mark->setToolTip(warning);
    // Its icon button's name, for a screen reader browsing the field's children.
    mark->setText(warning);
    mark->setVisible(marked);
    // The mark is an icon a screen reader cannot see: its field says it.
    if (m_edits[slot]->accessibleDescription() != warning) {
        m_edits[slot]->setAccessibleDescription(warning);
    }
}

void CTauntDlg::CreateStatusLine() {
    m_statusLine = new QStatusBar(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setSizeGripEnabled(false);
    setStatusBar(m_statusLine);
    // The folder that Save writes into, always in view but while a message shows.
    m_gameFolderLabel = new CGameFolderLabel(m_statusLine);
    m_statusLine->addWidget(m_gameFolderLabel, 1);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(QStringLiteral("statusTimer"));
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(kStatusMessageMs);
    connect(m_statusTimer, &QTimer::timeout, m_statusLine, &QStatusBar::clearMessage);

    m_unsavedTimer = new QTimer(this);
    m_unsavedTimer->setObjectName(QStringLiteral("unsavedRecordTimer"));
    m_unsavedTimer->setSingleShot(true);
    m_unsavedTimer->setInterval(kUnsavedRecordDelayMs);
    connect(m_unsavedTimer, &QTimer::timeout, this, &CTauntDlg::KeepUnsaved);
}

void CTauntDlg::ShowStatus(const QString& text) {
    m_statusLine->showMessage(text);
    m_statusTimer->start();
    Announce(m_statusLine, text);
}

CTauntDlg::~CTauntDlg() {
    WaitForEntriesAhead();
    // Not closed by the user (the program told to quit): the edits stay recorded.
    KeepUnsavedNow();
    StopPlayback();
}

void CTauntDlg::ShowLoaded(const CGameLoaded& loaded) {
    if (loaded.textsChanged) {
        if (auto* model = qobject_cast<CVoiceListModel*>(m_cbVoiceList->model())) {
            model->ReplaceTexts(FillVoiceList(m_session.VoiceLines()));
        }
        if (m_cbVoiceList->currentIndex() >= 0) {
            OnSelchangeVoiceList();
        }
    }
    MarkMissingVoices(loaded.report);
}

void CTauntDlg::ShowOpened(const CGameOpened& opened) {
    ShowLoaded(opened.loaded);
    // The archive's messages first, then why autoexec.cfg could not be read.
    Tell(opened.messages);
    ShowTaunts();
}

void CTauntDlg::MarkMissingVoices(const RezLoadReport& report) {
    // An archive that could not be opened says nothing of its voices, and the
    // catalogue still holds the previous one's: no row is marked.
    m_bArchiveRead = report.outcome != RezLoadReport::Outcome::CannotOpen;
    ShowMissingVoices();
}

void CTauntDlg::ShowMissingVoices() {
    auto* model = qobject_cast<CVoiceListModel*>(m_cbVoiceList->model());
    if (!m_bListFilled || model == nullptr) {
        return;
    }
    if (!m_bArchiveRead) {
        model->ClearMissingVoices();
        return;
    }
    model->MarkMissingVoices([this](int voiceId) { return m_session.HasVoice(voiceId); },
                             ToQt(m_session.ArchiveFileName()));
}

void CTauntDlg::ShowGameFolderState() {
    m_noGameFolder->setVisible(!m_session.HoldsGame());
    m_gameFolderLabel->SetFolder(m_session.GameFolder());
}

void CTauntDlg::OnInitDialog() {
    if (m_bInitDone) {
        return;
    }

    ExtendSystemMenu();
    RestoreWindowPlace();

    // What the start-up could not do with the setting comes first: it explains what follows.
    Tell(m_aStartNotices);
    m_aStartNotices.clear();

    if (!m_session.GameFolder().empty()) {
        ShowOpened(m_session.Open(m_session.GameFolder()));
        OfferUnsaved();
    } else {
        Message(tr(kFirstRunLines[0]) + QLatin1Char('\n') + tr(kFirstRunLines[1]),
                IPrompts::Severity::Information);
        ChooseGameFolder();
    }
    m_bInitDone = true;
    ShowGameFolderState();
    ShowModified();

    // The first tab stop; its focus selects slot DM0's voice once the window is active.
    m_edits[0]->setFocus(Qt::TabFocusReason);

    // The list's entries are made meanwhile on a thread, which only reads the
    // session's texts; nothing replaces them before the entries are taken or
    // waited for (WaitForEntriesAhead).
    if (!m_bListFilled) {
        m_entriesAhead = RunInBackground(
            [&lines = m_session.VoiceLines()] { return FillVoiceList(lines); });
    }
}

void CTauntDlg::WaitForEntriesAhead() {
    WaitIfStarted(m_entriesAhead);
    m_entriesAhead = {};
}

void CTauntDlg::FillVoiceListOnce() {
    if (m_bListFilled) {
        return;
    }
    // One model for the whole list, with the texts of the folder opened by
    // now: no per-entry insertion, and no second fill with other texts.
    auto* model = new CVoiceListModel(
        m_entriesAhead.valid() ? m_entriesAhead.get() : FillVoiceList(m_session.VoiceLines()),
        m_cbVoiceList);
    // Before the list shows the model, and a row only once it is shown or
    // searched: the first paint of the list waits for no look at every voice.
    if (m_bArchiveRead) {
        model->MarkMissingVoicesWhenAsked(
            [this](int voiceId) { return m_session.HasVoice(voiceId); },
            ToQt(m_session.ArchiveFileName()));
    }
    {
        // The list takes its first row on the way to showing no selection;
        // that passing row is nothing to show in the subtitle box or to end a
        // search on (none runs yet: the keys are held).
        const QSignalBlocker quiet(m_cbVoiceList);
        m_cbVoiceList->setModel(model);
        m_cbVoiceList->setCurrentIndex(-1);
        m_cbVoiceList->setEditText(QString());
    }
    m_bListFilled = true;
    delete m_keyHold;
    m_keyHold = nullptr;
    ShowVoiceText();
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        ShowVoiceIdMark(slot);
    }
    // What came meanwhile may bring more (a key replayed that plays): all runs now.
    std::vector<std::function<void()>> waiting = std::move(m_afterFill);
    m_afterFill.clear();
    for (const std::function<void()>& action : waiting) {
        action();
    }
}

void CTauntDlg::WhenListFilled(std::function<void()> action) {
    if (m_bListFilled) {
        action();
    } else {
        m_afterFill.push_back(std::move(action));
    }
}

int CTauntDlg::GetSelectedVoiceId() const {
    const int index = m_cbVoiceList->currentIndex();
    if (index < 0) {
        return -1;
    }
    const QVariant id = m_cbVoiceList->itemData(index, CVoiceListModel::kVoiceIdRole);
    return id.isValid() ? id.toInt() : -1;
}

void CTauntDlg::ShowTaunts() {
    // Only changed texts are set, so the caret of an edit being typed in stays put.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QString value = QString::fromStdString(m_session.Taunt(slot));
        if (m_edits[slot]->text() != value) {
            m_edits[slot]->setText(value);
        }
    }
    ShowModified();
}

void CTauntDlg::ShowVoiceText() {
    // Nothing selected shows nothing; a voice line without a subtitle says so.
    const std::optional<std::string_view> line =
        m_session.VoiceLines().Lookup(GetSelectedVoiceId());
    const QString text = line ? SubtitleText(*line) : QString();
    if (m_editVoiceText->toPlainText() != text) {
        m_editVoiceText->setPlainText(text);
    }
}

void CTauntDlg::OnSelchangeVoiceList() {
    ShowVoiceText();
}

void CTauntDlg::OnSetTaunt(std::size_t slot) {
    if (!m_bListFilled) {
        WhenListFilled([this, slot] { OnSetTaunt(slot); });
        return;
    }
    const int id = GetSelectedVoiceId();
    // With nothing selected the slot keeps its value rather than becoming "-1".
    if (id < 0) {
        return;
    }
    // Through the edit's undo history, so that Ctrl+Z there takes it back as
    // it does typing; the edit hands its text to the session.
    QLineEdit* edit = m_edits[slot];
    const QString value = QString::number(id);
    if (edit->text() != value) {
        edit->selectAll();
        edit->insert(value);
        edit->deselect();
    }
    ShowModified();
    // The button keeps the focus: what it did is said, and seen in the status line.
    ShowStatus(tr("%1 set to %2").arg(TauntSlotCaptionText(slot), value));
}

void CTauntDlg::ShowModified() {
    setWindowModified(m_session.IsModified());
}

void CTauntDlg::OnTauntEdited() {
    // Written a moment after the first edit, not for every key; later keys
    // leave the wait running, so that typing on never puts the record off.
    if (!m_unsavedTimer->isActive()) {
        m_unsavedTimer->start();
    }
}

void CTauntDlg::KeepUnsaved() {
    m_unsavedTimer->stop();
    // The taunts just loaded are no edits: the record offered is the user's
    // to take back or give up, and a kill meanwhile must find it still there.
    if (m_bOfferingUnsaved) {
        return;
    }
    if (!m_session.IsModified() || m_session.GameFolder().empty()) {
        m_unsaved.Clear();
        return;
    }
    CUnsavedTaunts taunts;
    taunts.folder = m_session.GameFolder();
    taunts.edited = m_session.ModifiedSlots();
    taunts.values = m_session.Taunts();
    // One that cannot be written leaves the edits where they were before
    // there were records: in the window alone.
    m_unsaved.Keep(taunts);
}

void CTauntDlg::KeepUnsavedNow() {
    if (m_unsavedTimer->isActive()) {
        KeepUnsaved();
    }
}

void CTauntDlg::ForgetUnsaved() {
    m_unsavedTimer->stop();
    m_unsaved.Clear();
}

void CTauntDlg::OfferUnsaved() {
    const std::optional<CUnsavedTaunts> left = m_unsaved.ClaimLeftOver(m_session.GameFolder());
    if (!left) {
        return;
    }
    // What the file holds already (saved later, or by the game) is no edit to give back.
    CTauntSlotMask offered;
    QStringList shown;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const std::string& value = left->values.Slot(slot);
        if (left->edited.test(slot) && value != m_session.Taunt(slot)) {
            offered.set(slot);
            shown << TauntSlotCaptionText(slot) + QStringLiteral(" = ") +
                         (value.empty() ? tr("(empty)") : ToQt(value));
        }
    }
    bool restore = false;
    if (offered.any()) {
        m_bOfferingUnsaved = true;
        // No throws the edits away for good: Enter and Esc keep them.
        restore = m_prompts.AskYesNo(
            PromptOwner(), tr(kRestoreUnsavedQuestion).arg(shown.join(QStringLiteral(", "))),
            IPrompts::SafeAnswer::Yes);
        m_bOfferingUnsaved = false;
    }
    if (!restore) {
        m_unsaved.Clear();
        return;
    }
    // Edits, as if typed: shown modified, saved only when the user saves.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (offered.test(slot)) {
            m_edits[slot]->setText(ToQt(left->values.Slot(slot)));
        }
    }
    KeepUnsaved();
    ShowModified();
}

void CTauntDlg::OnSetfocusEdit(std::size_t slot) {
    if (!m_bListFilled) {
        WhenListFilled([this, slot] { OnSetfocusEdit(slot); });
        return;
    }
    // An empty slot would match the first entry; it leaves the selection alone instead.
    const std::string& prefix = m_session.Taunt(slot);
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

bool CTauntDlg::OnFileSave() {
    KeepUnsavedNow();
    const bool saved = SaveTaunts(true);
    ShowModified();
    return saved;
}

bool CTauntDlg::SaveTaunts(bool confirm) {
    // A save may wait for another program to finish writing the file, and the
    // window answers meanwhile; what reaches it then must not save again.
    if (m_bSaving) {
        return false;
    }
    m_bSaving = true;
    // An ID of no voice line is asked about before it is written, all such
    // slots in one question; No saves nothing and keeps the edits.
    const CTauntSlotMask noVoiceLine = m_session.NoVoiceLineSlots();
    if (noVoiceLine.any() &&
        !m_prompts.AskYesNo(PromptOwner(),
                            MessageText(NoVoiceLineQuestion(m_session.Taunts(), noVoiceLine)),
                            IPrompts::SafeAnswer::No)) {
        m_bSaving = false;
        return false;
    }
    CGameSaved saved = m_session.Save();
    m_bSaving = false;
    // The user has just agreed to them: no note of them afterwards.
    saved.noVoiceLine.reset();
    std::vector<CMessage> notes = saved.Messages();
    if (!saved) {
        // An earlier save's confirmation is no longer the news.
        m_statusTimer->stop();
        m_statusLine->clearMessage();
        TellLines(notes);
        return false;
    }
    // The window shows the file as it now is, the game's changes included.
    ShowTaunts();
    KeepUnsaved();
    // What did not reach the file is said in a box, even when no confirmation
    // is wanted; a save that wrote everything needs no box to dismiss.
    if (notes.empty()) {
        if (confirm) {
            ShowStatus(MessageText(SavedMessage()));
        }
        return true;
    }
    if (confirm) {
        notes.insert(notes.begin(), SavedMessage());
    }
    TellLines(notes);
    return true;
}

bool CTauntDlg::LeaveEdits() {
    if (!m_session.IsModified()) {
        return true;
    }
    switch (m_prompts.AskSaveChanges(PromptOwner(), MessageText(SaveChangesQuestion()))) {
        case SaveChangesAnswer::Save:
            return SaveTaunts(false);  // which says why, when it did not
        case SaveChangesAnswer::Discard:
            ForgetUnsaved();
            return true;
        case SaveChangesAnswer::Cancel:
            break;
    }
    return false;
}

void CTauntDlg::OnFileExit() {
    close();
}

bool CTauntDlg::ChooseGameFolder() {
    // The chooser is the system's, with whatever the desktop plugs into it.
    KeepUnsavedNow();
    const std::optional<std::string> folder = BrowseForGameFolder(PromptOwner());
    return folder && TakeGameFolder(*folder);
}

std::optional<std::string> CTauntDlg::BrowseForGameFolder(QWidget* owner) {
    std::unique_ptr<IFolderPicker> picker = m_prompts.MakeFolderPicker(owner);
    PromptQuestion useNoGameFolder(m_prompts, owner);
    return AskForGameFolder(*picker, m_session.GameFolder(), useNoGameFolder);
}

bool CTauntDlg::TakeGameFolder(const std::string& folder) {
    WaitForEntriesAhead();
    // The same folder again keeps the edits and reloads its archive; another
    // one asks for them first.
    const bool other = folder != m_session.GameFolder();
    if (other && m_bInitDone && !LeaveEdits()) {
        return false;
    }
    // A folder that cannot be stored is taken all the same, for this run.
    if (const std::optional<CMessage> failure = m_app.StoreGameFolder(folder)) {
        Tell(*failure);
    }
    if (!other) {
        const CGameLoaded loaded = m_session.Load(folder);
        ShowLoaded(loaded);
        Tell(loaded.report.messages);
        return false;
    }
    // The edits of the folder left were saved or given up.
    ForgetUnsaved();
    ShowOpened(m_session.Open(folder));
    OfferUnsaved();
    return true;
}

void CTauntDlg::OnFilePreferences() {
    KeepUnsavedNow();
    // Looked up afresh: a game installed or a prefix made since the start is listed.
    PromptQuestion useNoGameFolder(m_prompts, nullptr);
    CPreferencesDlg dialog(
        PromptOwner(), m_session.GameFolder(), FindGameInstalls(),
        [this](QWidget* owner) { return BrowseForGameFolder(owner); }, useNoGameFolder);
    useNoGameFolder.SetOwner(&dialog);
    if (m_prompts.RunDialog(dialog) == QDialog::Accepted && dialog.Chosen()) {
        // The selection stays; a slot's voice is selected again when its edit
        // next gets the focus, as after any box.
        TakeGameFolder(*dialog.Chosen());
    }
    if (m_bInitDone) {
        ShowGameFolderState();
    }
    // A save asked for on the way to another folder may have been all that happened.
    ShowModified();
}

void CTauntDlg::OnAppAbout() {
    const std::optional<CMessage> credit = m_session.SubtitleCredit();
    CAboutDlg about(this, credit ? MessageText(*credit) : QString());
    about.exec();
}

void CTauntDlg::OnPlay() {
    if (!m_bListFilled) {
        WhenListFilled([this] { OnPlay(); });
        return;
    }
    const int voiceId = GetSelectedVoiceId();
    if (voiceId < 0) {
        Message(tr(kNoVoiceSelectedMessage), IPrompts::Severity::Information);
        return;
    }
    // The system's codec decodes the voice: should it bring the program
    // down, the edits are kept.
    KeepUnsavedNow();
    const VoicePlayResult played = m_session.StartPlay(voiceId);
    ShowPlayState();
    if (played) {
        Announce(m_playStatus, m_playStatus->text());
    }
    if (!played && played.message) {
        Tell(*played.message);
    }
}

void CTauntDlg::OnStop() {
    // After a Play that waits for the list, as it came.
    if (!m_bListFilled) {
        WhenListFilled([this] { OnStop(); });
        return;
    }
    StopPlayback();
}

void CTauntDlg::OnPlaybackEnded(const VoiceEnded& ended) {
    ShowPlayState();
    if (const std::optional<CMessage> message = ended.Message()) {
        Tell(*message);
    }
}

void CTauntDlg::StopPlayback() {
    m_session.Stop();
    ShowPlayState();
}

void CTauntDlg::ShowPlayState() {
    if (m_playStatus == nullptr) {
        return;
    }
    if (const std::optional<int> voiceId = m_session.PlayingVoice()) {
        m_playStatus->setText(tr("Playing %1").arg(*voiceId));
        m_playStatus->show();
    } else {
        // Hidden while empty: an empty label would be named after its group box.
        m_playStatus->clear();
        m_playStatus->hide();
    }
}

void CTauntDlg::Tell(const CMessage& message) {
    Message(MessageText(message), PromptSeverity(message.severity));
}

void CTauntDlg::Tell(const std::vector<CMessage>& messages) {
    for (const CMessage& message : messages) {
        Tell(message);
    }
}

void CTauntDlg::TellLines(const std::vector<CMessage>& messages) {
    // As serious as the most serious of them; lines as Qt's labels break them.
    MessageSeverity severity = MessageSeverity::Information;
    for (const CMessage& message : messages) {
        severity = std::min(severity, message.severity);
    }
    Message(MessageTexts(messages).join(QLatin1Char('\n')), PromptSeverity(severity));
}

void CTauntDlg::Message(const QString& text, IPrompts::Severity severity) {
    m_prompts.ShowMessage(PromptOwner(), text, severity);
}

QWidget* CTauntDlg::PromptOwner() {
    return isVisible() ? this : nullptr;
}

}  // namespace jibeloom
