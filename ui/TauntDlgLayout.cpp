// The main window's controls and menus: where each stands, in dialog units of
// the window's font, how it follows a larger window, and the tab order.

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
// Without NOMINMAX the header's min and max macros break std::min and std::max below.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "front/MessageText.h"
#include "session/SlotTexts.h"
#include "ui/DialogUnits.h"
#include "ui/ElidingLineEdit.h"
#include "ui/InstantButton.h"
#include "ui/TauntDlg.h"
#include "ui/TauntDlgText.h"
#include "ui/VoiceFinder.h"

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

QString ControlName(std::string_view prefix, std::string_view slotName) {
    return QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) +
           ToQt(slotName).toUpper();
}

// "Taunt 1" becomes "Taunt &1": Alt and the row's digit goes to that row's
// button, in each group in turn, as a desktop does with a mnemonic that
// several controls share.
QString WithRowMnemonic(QString text) {
    if (!text.isEmpty()) {
        text.insert(text.size() - 1, QLatin1Char('&'));
    }
    return text;
}

// How much of the window's extra width and height moves each edge, in halves.
constexpr CTauntDlg::Stretch kWide{0, 0, 2, 0};
constexpr CTauntDlg::Stretch kWideAndHigh{0, 0, 2, 2};
constexpr CTauntDlg::Stretch kBelowInTheMiddle{1, 2, 1, 2};
constexpr CTauntDlg::Stretch kBelowToTheRight{1, 2, 2, 2};

}  // namespace

void CTauntDlg::CreateControls() {
    // Controls are made with their template rectangles, in dialog units, and
    // placed together once the font's measures are known.
    std::vector<std::pair<QWidget*, QRect>> placement;  // in dialog units
    const auto place = [&placement](QWidget* widget, int x, int y, int width, int height) {
        placement.emplace_back(widget, QRect(x, y, width, height));
    };
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->installEventFilter(this);
    QWidget* client = m_client;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client);

    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (std::size_t group = 0; group < kGroupColumns.size(); ++group) {
        const GroupColumn& column = kGroupColumns[group];
        const std::size_t first = group * kSlotsPerGroup;
        auto* box = new QGroupBox(TauntGroupText(first), client);
        box->setObjectName(QStringLiteral("slotGroup%1").arg(group));
        place(box, column.groupX, 7, 86, 75);
        for (std::size_t slot = first; slot < first + kSlotsPerGroup; ++slot) {
            const CTauntSlotCaptions& captions = kTauntSlotCaptions[slot];
            const int y = kFirstRowY + kRowStep * (captions.row - 1);
            const QString caption = TauntSlotCaptionText(slot);

            auto* button = new QPushButton(WithRowMnemonic(TauntButtonText(slot)), client);
            button->setObjectName(ControlName("IDC_SET_", kTauntSlots[slot].name));
            button->setToolTip(tr("Set %1 to the selected voice").arg(caption));
            place(button, column.buttonX, y, 33, 12);
            connect(button, &QPushButton::clicked, this, [this, slot] { OnSetTaunt(slot); });
            m_buttons[slot] = button;

            auto* edit = new QLineEdit(client);
            edit->setObjectName(ControlName("IDC_EDIT_", kTauntSlots[slot].name));
            edit->setProperty(kSlotProperty, static_cast<int>(slot));
            // The button beside it says only "Taunt 1"; a screen reader names the slot whole.
            edit->setAccessibleName(caption);
            place(edit, column.editX, y, 39, 12);
            edit->setValidator(digits);
            edit->installEventFilter(this);
            // The edit's text is the session's slot at once, however it changed
            // (typed, undone, set by the button), so nothing typed is lost.
            connect(edit, &QLineEdit::textChanged, this, [this, slot](const QString& text) {
                m_session.SetTaunt(slot, text.toStdString());
                ShowModified();
                OnTauntEdited();
            });
            m_edits[slot] = edit;
        }
    }

    // The voice's controls stand in their group box, which so names them for a
    // screen reader and takes them with Alt+V.
    auto* voiceBox = new QGroupBox(tr("&Voice Locator"), client);
    voiceBox->setObjectName(QStringLiteral("voiceLocator"));
    place(voiceBox, 7, 83, 265, 77);

    m_editVoiceText = new QPlainTextEdit(voiceBox);
    m_editVoiceText->setObjectName(QStringLiteral("IDC_VOICE_TEXT"));
    m_editVoiceText->setAccessibleName(tr("Subtitle"));
    place(m_editVoiceText, 13, 107, 251, 30);
    m_editVoiceText->setReadOnly(true);
    m_editVoiceText->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
    m_editVoiceText->setFocusPolicy(Qt::StrongFocus);
    m_editVoiceText->setTabChangesFocus(true);
    m_editVoiceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editVoiceText->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    m_cbVoiceList = new QComboBox(voiceBox);
    m_cbVoiceList->setObjectName(QStringLiteral("IDC_VOICE_LIST"));
    // Editable, with a field that shows the start of a long entry.
    m_cbVoiceList->setLineEdit(new CElidingLineEdit(m_cbVoiceList));
    m_cbVoiceList->setInsertPolicy(QComboBox::NoInsert);
    // A plain drop-down field: typing into it completes nothing (and the
    // completer would index all 3758 entries).
    m_cbVoiceList->setCompleter(nullptr);
    // Never size the box after its 3758 entries, some of them hundreds of characters long.
    m_cbVoiceList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbVoiceList->setMinimumContentsLength(20);
    const QString voiceName = tr("Voice");
    const QString voiceHint = tr("Type a voice ID, or words of its subtitle to search");
    m_cbVoiceList->setAccessibleName(voiceName);
    m_cbVoiceList->setToolTip(voiceHint);
    m_cbVoiceList->installEventFilter(this);
    if (QLineEdit* field = m_cbVoiceList->lineEdit()) {
        field->setObjectName(QStringLiteral("voiceField"));
        field->setAccessibleName(voiceName);
        field->setAccessibleDescription(voiceHint);
        field->installEventFilter(this);
    }
    connect(m_cbVoiceList, &QComboBox::currentIndexChanged, this,
            [this](int) { OnSelchangeVoiceList(); });
    // Made after the window's own key filter, so that it sees the field's keys first.
    m_finder = new CVoiceFinder(m_cbVoiceList);
    connect(m_finder, &CVoiceFinder::playRequested, this, &CTauntDlg::OnPlay);

    auto* play = new CInstantButton(tr("&Play"), voiceBox);
    play->setObjectName(QStringLiteral("IDC_PLAY"));
    play->setToolTip(tr("Play the selected voice"));
    place(play, 94, 142, 43, 12);
    connect(play, &QPushButton::clicked, this, &CTauntDlg::OnPlay);
    auto* stop = new QPushButton(tr("&Stop"), voiceBox);
    stop->setObjectName(QStringLiteral("IDC_STOP"));
    stop->setToolTip(tr("Stop the voice that is playing"));
    place(stop, 139, 142, 43, 12);
    connect(stop, &QPushButton::clicked, this, &CTauntDlg::OnStop);
    // Which voice is playing; no tab stop.
    m_playStatus = new QLabel(voiceBox);
    m_playStatus->setObjectName(QStringLiteral("playStatus"));
    place(m_playStatus, 186, 142, 78, 12);

    // The order the eye reads: the groups left to right, in each a row's field
    // and then its button, top to bottom; then the voice, its text, Play and Stop.
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* next) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    };
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        chain(m_edits[slot]);
        chain(m_buttons[slot]);
    }
    chain(m_cbVoiceList);
    chain(m_editVoiceText);
    chain(play);
    chain(stop);

    const CDialogUnits du(font());
    // The list's field is as high as the style draws it; its 150 units are the
    // height with the list dropped down. Squeezed below that, a style may draw
    // it flat, without its frame and arrow (Adwaita does): where the field needs
    // more than the template's room above the text box, what stands below it
    // moves down by the difference, and its group and the window grow by it.
    constexpr int kListY = 94;
    constexpr int kBelowListY = 107;
    const int fieldHeight = m_cbVoiceList->sizeHint().height();
    const int grow = std::max(0, fieldHeight - (du.Y(kBelowListY) - du.Y(kListY)));
    // The template's size is the smallest; the voice's field and text take what is more.
    client->setMinimumSize(du.X(279), du.Y(167) + grow);
    // The template's places are the window's; a control in the voice's box
    // stands where its box is.
    const auto inParent = [client](QWidget* widget, QRect rect) {
        return widget->parentWidget() == client ? rect
                                                : rect.translated(-widget->parentWidget()->pos());
    };
    for (const auto& [widget, rect] : placement) {  // a box before what it holds
        QRect pixels = du.Rect(rect.x(), rect.y(), rect.width(), rect.height());
        if (rect.top() >= kBelowListY) {
            pixels.translate(0, grow);
        } else if (rect.top() < kListY && rect.bottom() >= kBelowListY) {
            pixels.setBottom(pixels.bottom() + grow);
        }
        widget->setGeometry(inParent(widget, pixels));
    }
    const QRect listRect = inParent(m_cbVoiceList, du.Rect(13, kListY, 251, 150));
    m_cbVoiceList->setGeometry(listRect.x(), listRect.y(), listRect.width(), fieldHeight);
    // The popup cuts long entries at the right, as the field does, so that
    // every row shows its voice ID and first words.
    m_cbVoiceList->view()->setTextElideMode(Qt::ElideRight);
    const int rowHeight = std::max(1, m_cbVoiceList->fontMetrics().height() + 2);
    m_cbVoiceList->setMaxVisibleItems(std::max(1, (listRect.height() - fieldHeight) / rowHeight));

    // What follows a larger window: the slot groups stay as they are.
    m_aPlaced = {
        {voiceBox, voiceBox->geometry(), kWideAndHigh},
        {m_cbVoiceList, m_cbVoiceList->geometry(), kWide},
        {m_editVoiceText, m_editVoiceText->geometry(), kWideAndHigh},
        {play, play->geometry(), kBelowInTheMiddle},
        {stop, stop->geometry(), kBelowInTheMiddle},
        {m_playStatus, m_playStatus->geometry(), kBelowToTheRight},
    };

    // Enter belongs to the window, not to whichever button was made first.
    for (QPushButton* button : client->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void CTauntDlg::PlaceControls(const QSize& clientSize) {
    const QSize smallest = m_client->minimumSize();
    const int dx = std::max(0, clientSize.width() - smallest.width());
    const int dy = std::max(0, clientSize.height() - smallest.height());
    for (const PlacedControl& placed : m_aPlaced) {
        const Stretch& s = placed.stretch;
        placed.widget->setGeometry(placed.rect.adjusted(dx * s.left / 2, dy * s.top / 2,
                                                        dx * s.right / 2, dy * s.bottom / 2));
    }
}

void CTauntDlg::CreateMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    layout()->setMenuBar(bar);

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    QAction* save = file->addAction(tr("&Save"), this, [this] { OnFileSave(); });
    save->setObjectName(QStringLiteral("ID_FILE_SAVE"));
    save->setShortcut(QKeySequence::Save);
    QAction* prefs = file->addAction(tr("&Preferences..."), this, &CTauntDlg::OnFilePreferences);
    prefs->setObjectName(QStringLiteral("ID_FILE_PREFERENCES"));
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &CTauntDlg::OnFileExit);
    exit->setObjectName(QStringLiteral("ID_FILE_EXIT"));
    // Ctrl+Q on every platform, where the platform's own Quit key may be none.
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction* about = help->addAction(tr("&About Jibeloom"));
    about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
    about->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Help)});
    connect(about, &QAction::triggered, this, &CTauntDlg::OnAppAbout);
}

void CTauntDlg::ExtendSystemMenu() {
#ifdef Q_OS_WIN
    // Only Windows lets a program add to its window menu; elsewhere About is
    // on the menu bar alone.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    if (menu != nullptr) {
        const std::wstring text = tr(kAboutMenuText).toStdWString();
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
    }
#endif
}

}  // namespace jibeloom
