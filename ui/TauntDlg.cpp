#include "ui/TauntDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
// Without NOMINMAX the header's min and max macros break std::min and std::max below.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "app/Preferences.h"
#include "app/TauntApp.h"
#include "ui/AboutDlg.h"
#include "ui/DialogUnits.h"
#include "ui/Prompts.h"
#include "ui/VoiceListLoader.h"
#include "ui/VoiceListModel.h"
#include "ui/VoiceNotifyEvent.h"

namespace jibeloom {

namespace {

// Where each group's controls stand in the template, in dialog units.
struct GroupColumn {
    int groupX;
    int buttonX;
    int editX;
};
constexpr std::array<GroupColumn, 3> kGroupColumns{{{7, 12, 47}, {96, 100, 136}, {186, 190, 225}}};
constexpr int kSlotsPerGroup = 4;
constexpr int kFirstRowY = 18;
constexpr int kRowStep = 14;

const char* const kSlotProperty = "tauntSlot";

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ControlName(std::string_view prefix, std::string_view slotName) {
    return QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) +
           ToQt(slotName).toUpper();
}

QIcon AppIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/jibeloom/jibeloom-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/jibeloom/jibeloom-32.png"), QSize(32, 32));
    return icon;
}

bool IsEnterKey(const QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return enter && mods == Qt::NoModifier;
}

}  // namespace

CTauntDlg::CTauntDlg(CTauntApp& app, IPrompts& prompts, const CVoiceLineTable& table,
                     std::string audioSink)
    : QDialog(nullptr),
      m_app(app),
      m_prompts(prompts),
      m_table(table),
      m_strAudioSink(std::move(audioSink)) {
    // With the game folder known, the archive is catalogued while the window is
    // built. Nothing else touches the catalogue until OnInitDialog waits for it.
    if (!m_app.m_strGameFolder.empty()) {
        m_catalog.SetReporter([this](const std::string& text) { m_aEarlyReports.push_back(text); });
        try {
            m_archiveLoad = std::async(std::launch::async, [this, folder = m_app.m_strGameFolder] {
                m_catalog.LoadArchive(folder);
            });
        } catch (const std::system_error&) {
            // No thread to spare: the set-up loads the archive itself, in its turn.
        }
    }
    if (!m_archiveLoad.valid()) {
        ShowCatalogReports();
    }

    setObjectName(QStringLiteral("tauntDialog"));
    setWindowTitle(QStringLiteral("Jibeloom"));
    // Fixed size, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    CreateControls();
    CreateMenus();
}

CTauntDlg::~CTauntDlg() {
    if (m_archiveLoad.valid()) {
        m_archiveLoad.wait();
    }
    StopPlayback();
}

void CTauntDlg::ShowCatalogReports() {
    m_catalog.SetReporter([this](const std::string& text) { Message(ToQt(text)); });
}

void CTauntDlg::FinishArchiveLoad() {
    m_archiveLoad.get();
    ShowCatalogReports();
    for (const std::string& text : std::exchange(m_aEarlyReports, {})) {
        Message(ToQt(text));
    }
}

void CTauntDlg::CreateControls() {
    // Controls are made with their template rectangles, in dialog units, and
    // placed together once the font's measures are known.
    std::vector<std::pair<QWidget*, QRect>> placement;  // in dialog units
    const auto place = [&placement](QWidget* widget, int x, int y, int width, int height) {
        placement.emplace_back(widget, QRect(x, y, width, height));
    };
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Children are made in template order, which is also the tab order.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (std::size_t group = 0; group < kGroupColumns.size(); ++group) {
        const GroupColumn& column = kGroupColumns[group];
        const std::size_t first = group * kSlotsPerGroup;
        auto* box = new QGroupBox(ToQt(kTauntSlots[first].group), client);
        place(box, column.groupX, 7, 86, 75);
        for (std::size_t slot = first; slot < first + kSlotsPerGroup; ++slot) {
            const TauntSlotInfo& info = kTauntSlots[slot];
            auto* edit = new QLineEdit(client);
            edit->setObjectName(ControlName("IDC_EDIT_", info.name));
            edit->setProperty(kSlotProperty, static_cast<int>(slot));
            place(edit, column.editX, kFirstRowY + kRowStep * (info.row - 1), 39, 12);
            edit->setValidator(digits);
            edit->installEventFilter(this);
            // What is typed is the slot's value at once, so nothing typed is lost.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, slot](const QString& text) { Slot(slot) = text.toStdString(); });
            m_edits[slot] = edit;
        }
    }

    auto* voiceBox = new QGroupBox(QStringLiteral("Voice Locator"), client);
    place(voiceBox, 7, 83, 265, 77);

    m_editVoiceText = new QPlainTextEdit(client);
    m_editVoiceText->setObjectName(QStringLiteral("IDC_VOICE_TEXT"));
    place(m_editVoiceText, 13, 107, 251, 30);
    m_editVoiceText->setReadOnly(true);
    m_editVoiceText->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
    m_editVoiceText->setFocusPolicy(Qt::StrongFocus);
    m_editVoiceText->setTabChangesFocus(true);
    m_editVoiceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editVoiceText->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    m_cbVoiceList = new QComboBox(client);
    m_cbVoiceList->setObjectName(QStringLiteral("IDC_VOICE_LIST"));
    m_cbVoiceList->setEditable(true);
    m_cbVoiceList->setInsertPolicy(QComboBox::NoInsert);
    // A plain drop-down field: typing into it completes nothing (and the
    // completer would index all 3758 entries).
    m_cbVoiceList->setCompleter(nullptr);
    // Never size the box after its 3758 entries, some of them hundreds of characters long.
    m_cbVoiceList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbVoiceList->setMinimumContentsLength(20);
    m_cbVoiceList->installEventFilter(this);
    if (QLineEdit* field = m_cbVoiceList->lineEdit()) {
        field->installEventFilter(this);
    }
    connect(m_cbVoiceList, &QComboBox::currentIndexChanged, this,
            [this](int) { OnSelchangeVoiceList(); });

    auto* play = new QPushButton(QStringLiteral("Play"), client);
    play->setObjectName(QStringLiteral("IDC_PLAY"));
    place(play, 94, 142, 43, 12);
    connect(play, &QPushButton::clicked, this, &CTauntDlg::OnPlay);
    auto* stop = new QPushButton(QStringLiteral("Stop"), client);
    stop->setObjectName(QStringLiteral("IDC_STOP"));
    place(stop, 139, 142, 43, 12);
    connect(stop, &QPushButton::clicked, this, &CTauntDlg::OnStop);

    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const TauntSlotInfo& info = kTauntSlots[slot];
        const GroupColumn& column = kGroupColumns[slot / kSlotsPerGroup];
        auto* button = new QPushButton(ToQt(info.buttonCaption), client);
        button->setObjectName(ControlName("IDC_SET_", info.name));
        place(button, column.buttonX, kFirstRowY + kRowStep * (info.row - 1), 33, 12);
        connect(button, &QPushButton::clicked, this, [this, slot] { OnSetTaunt(slot); });
        m_buttons[slot] = button;
    }

    const CDialogUnits du(font());
    client->setFixedSize(du.X(279), du.Y(167));
    for (const auto& [widget, rect] : placement) {
        widget->setGeometry(du.Rect(rect.x(), rect.y(), rect.width(), rect.height()));
    }
    // The list's field is as high as the toolkit draws it, up to the text box below;
    // its 150 units are the height with the list dropped down.
    const QRect listRect = du.Rect(13, 94, 251, 150);
    const int fieldHeight = std::min(m_cbVoiceList->sizeHint().height(), du.Y(107) - du.Y(94));
    m_cbVoiceList->setGeometry(listRect.x(), listRect.y(), listRect.width(), fieldHeight);
    // The popup (made only when first opened) elides long entries at the right.
    const int rowHeight = std::max(1, m_cbVoiceList->fontMetrics().height() + 2);
    m_cbVoiceList->setMaxVisibleItems(std::max(1, (listRect.height() - fieldHeight) / rowHeight));

    // Enter belongs to the window, not to whichever button was made first.
    for (QPushButton* button : client->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void CTauntDlg::CreateMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    layout()->setMenuBar(bar);

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    QAction* save = file->addAction(QStringLiteral("&Save"), this, &CTauntDlg::OnFileSave);
    save->setObjectName(QStringLiteral("ID_FILE_SAVE"));
    QAction* prefs =
        file->addAction(QStringLiteral("&Preferences"), this, &CTauntDlg::OnFilePreferences);
    prefs->setObjectName(QStringLiteral("ID_FILE_PREFERENCES"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &CTauntDlg::OnFileExit);
    exit->setObjectName(QStringLiteral("ID_FILE_EXIT"));

    QAction* about = bar->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
    connect(about, &QAction::triggered, this, &CTauntDlg::OnAppAbout);
}

bool CTauntDlg::OnInitDialog() {
    if (m_bInitDone) {
        return true;
    }
    m_bInitDone = true;

    ExtendSystemMenu();

    // One model for the whole list: no per-entry insertion at start-up.
    auto* model = new CVoiceListModel(CVoiceListLoader::Take(m_table), m_cbVoiceList);
    m_cbVoiceList->setModel(model);
    m_cbVoiceList->setCurrentIndex(-1);
    m_cbVoiceList->setEditText(QString());

    if (m_archiveLoad.valid()) {
        FinishArchiveLoad();
    } else if (!m_app.m_strGameFolder.empty()) {
        m_catalog.LoadArchive(m_app.m_strGameFolder);
    } else {
        Message(QString::fromLatin1(kFirstRunMessage));
        OnFilePreferences();
    }

    m_config.m_pDlg = this;
    m_config.LoadTaunts(m_app.m_strGameFolder);
    UpdateData(false);

    // The first tab stop; its focus selects slot DM0's voice once the window is active.
    m_edits[0]->setFocus(Qt::TabFocusReason);
    return true;
}

int CTauntDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTauntDlg::ExtendSystemMenu() {
#ifdef Q_OS_WIN
    // Only Windows lets a program add to its window menu; elsewhere About is
    // on the menu bar alone.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    if (menu != nullptr) {
        const std::wstring text = QString::fromLatin1(kAboutMenuText).toStdWString();
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
    }
#endif
}

#ifdef Q_OS_WIN
bool CTauntDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == IDM_ABOUTBOX) {
        OnAppAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

void CTauntDlg::PostVoiceNotify(std::uintptr_t instance) {
    QCoreApplication::postEvent(this, new CVoiceNotifyEvent(instance));
}

int CTauntDlg::GetSelectedVoiceId() const {
    const int index = m_cbVoiceList->currentIndex();
    if (index < 0) {
        return -1;
    }
    const QVariant id = m_cbVoiceList->itemData(index, CVoiceListModel::VoiceIdRole);
    return id.isValid() ? id.toInt() : -1;
}

void CTauntDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strVoiceText = m_editVoiceText->toPlainText().toStdString();
        for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
            Slot(slot) = m_edits[slot]->text().toStdString();
        }
        return;
    }
    // Only changed texts are set, so the caret of an edit being typed in stays put.
    const QString voiceText = QString::fromStdString(m_strVoiceText);
    if (m_editVoiceText->toPlainText() != voiceText) {
        m_editVoiceText->setPlainText(voiceText);
    }
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const QString value = QString::fromStdString(Slot(slot));
        if (m_edits[slot]->text() != value) {
            m_edits[slot]->setText(value);
        }
    }
}

void CTauntDlg::OnSelchangeVoiceList() {
    std::string text;
    if (!m_table.Lookup(GetSelectedVoiceId(), text)) {
        text.clear();
    }
    m_strVoiceText = std::move(text);
    UpdateData(false);
}

void CTauntDlg::OnSetTaunt(std::size_t slot) {
    const int id = GetSelectedVoiceId();
    // With nothing selected the slot keeps its value rather than becoming "-1".
    if (id < 0) {
        return;
    }
    Slot(slot) = std::to_string(id);
    UpdateData(false);
}

void CTauntDlg::OnSetfocusEdit(std::size_t slot) {
    // An empty slot would match the first entry; it leaves the selection alone instead.
    const std::string& prefix = Slot(slot);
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

void CTauntDlg::OnFileSave() {
    if (m_config.SaveTaunts(m_app.m_strGameFolder)) {
        Message(QString::fromLatin1(kSavedMessage));
        return;
    }
    const std::string& reason = m_config.GetLastError();
    Message(reason.empty() ? QStringLiteral("The taunt settings could not be saved.")
                           : ToQt(reason));
}

void CTauntDlg::OnFileExit() {
    accept();
}

void CTauntDlg::OnFilePreferences() {
    std::unique_ptr<IFolderPicker> picker = m_prompts.MakeFolderPicker(PromptOwner());
    RunPreferences(*picker, m_app,
                   [this](const std::string& gameFolder) { m_catalog.LoadArchive(gameFolder); });
}

void CTauntDlg::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CTauntDlg::OnPlay() {
    const std::string name = std::to_string(GetSelectedVoiceId()) + ".wav";
    const int index = m_catalog.FindEntry(name);
    if (index < 0 || m_catalog.m_aDirs.empty() ||
        static_cast<std::size_t>(index) >= m_catalog.m_aDirs[0].m_aEntries.size()) {
        Message(QString::fromLatin1(kNoWavMessage));
        return;
    }
    const CRezEntry entry = m_catalog.m_aDirs[0].m_aEntries[static_cast<std::size_t>(index)];

    // One voice at a time: a voice still loaded goes, with its temporary file,
    // before the next one is written under what may be the same name.
    StopPlayback();

    const std::string path = m_catalog.ExtractEntry(name, entry.m_nPos, entry.m_nSize);
    if (path == name) {
        // The catalogue has reported why; a file of that bare name elsewhere is not ours to play.
        return;
    }
    CVoicePlayer& player = Player();
    player.Load(path);
    player.SetNotifyOwner(this);
    player.Run();
}

void CTauntDlg::OnStop() {
    StopPlayback();
}

CVoicePlayer& CTauntDlg::Player() {
    if (!m_player) {
        m_player.emplace(m_strAudioSink);
    }
    return *m_player;
}

void CTauntDlg::OnVoiceNotify(std::uintptr_t instance) {
    // A notice from a pipeline that has since been released names nothing we hold.
    if (!m_player || instance == 0 || instance != m_player->GetInstance()) {
        return;
    }
    long code = 0;
    long param1 = 0;
    long param2 = 0;
    while (m_player->GetEvent(instance, code, param1, param2)) {
        m_player->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT) {
            StopPlayback();
            return;
        }
    }
}

void CTauntDlg::StopPlayback() {
    if (m_player) {
        m_player->Stop();
        m_player->Unload();
    }
    m_catalog.DeleteTempFiles();
}

void CTauntDlg::accept() {
    UpdateData(true);
    QDialog::accept();
}

void CTauntDlg::done(int result) {
    StopPlayback();
    QDialog::done(result);
}

void CTauntDlg::Message(const QString& text) {
    m_prompts.ShowMessage(PromptOwner(), text);
}

QWidget* CTauntDlg::PromptOwner() {
    return isVisible() ? this : nullptr;
}

bool CTauntDlg::event(QEvent* e) {
    if (e->type() == CVoiceNotifyEvent::kType) {
        OnVoiceNotify(static_cast<CVoiceNotifyEvent*>(e)->Instance());
        return true;
    }
    if (e->type() == QEvent::Paint && !m_bPainted) {
        // Once the window is on screen: its icon (an image read), and GStreamer
        // starting in the background.
        m_bPainted = true;
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(AppIcon());
            Player();
        });
    }
    return QDialog::event(e);
}

bool CTauntDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        const QVariant slot = watched->property(kSlotProperty);
        // A menu or popup closing hands the focus back; that is no visit to the edit.
        if (slot.isValid() && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
            OnSetfocusEdit(static_cast<std::size_t>(slot.toInt()));
        }
    } else if (e->type() == QEvent::KeyPress &&
               (watched == m_cbVoiceList || watched == m_cbVoiceList->lineEdit())) {
        // The combo box keeps Enter and Esc for itself; with its list closed they are the window's.
        auto* key = static_cast<QKeyEvent*>(e);
        const bool popupOpen = m_cbVoiceList->view() && m_cbVoiceList->view()->isVisible();
        if (!popupOpen && (IsEnterKey(key) || key->matches(QKeySequence::Cancel))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CTauntDlg::keyPressEvent(QKeyEvent* e) {
    if (IsEnterKey(e)) {
        // As a dialog without a default button: Enter on a button presses it,
        // anywhere else it is the OK action.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
        } else {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace jibeloom
