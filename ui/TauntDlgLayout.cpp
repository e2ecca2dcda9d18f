// The main window's controls and menus: where each stands, in dialog units of
// the window's font, and the tab order they are made in.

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

#include "ui/DialogUnits.h"
#include "ui/ElidingLineEdit.h"
#include "ui/TauntDlg.h"
#include "ui/TauntDlgText.h"
#include "ui/TauntSlotControls.h"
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

}  // namespace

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
        auto* box = new QGroupBox(ToQt(kTauntSlotControls[first].group), client);
        place(box, column.groupX, 7, 86, 75);
        for (std::size_t slot = first; slot < first + kSlotsPerGroup; ++slot) {
            const CTauntSlotControls& controls = kTauntSlotControls[slot];
            auto* edit = new QLineEdit(client);
            edit->setObjectName(ControlName("IDC_EDIT_", kTauntSlots[slot].name));
            edit->setProperty(kSlotProperty, static_cast<int>(slot));
            place(edit, column.editX, kFirstRowY + kRowStep * (controls.row - 1), 39, 12);
            edit->setValidator(digits);
            edit->installEventFilter(this);
            // What is typed is the slot's value at once, so nothing typed is lost.
            connect(edit, &QLineEdit::textEdited, this, [this, slot](const QString& text) {
                m_taunts.Slot(slot) = text.toStdString();
            });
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
    // Editable, with a field that shows the start of a long entry.
    m_cbVoiceList->setLineEdit(new CElidingLineEdit(m_cbVoiceList));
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
    // Made after the window's own key filter, so that it sees the field's keys first.
    m_finder = new CVoiceFinder(m_cbVoiceList);
    connect(m_finder, &CVoiceFinder::playRequested, this, &CTauntDlg::OnPlay);

    auto* play = new QPushButton(QStringLiteral("Play"), client);
    play->setObjectName(QStringLiteral("IDC_PLAY"));
    place(play, 94, 142, 43, 12);
    connect(play, &QPushButton::clicked, this, &CTauntDlg::OnPlay);
    auto* stop = new QPushButton(QStringLiteral("Stop"), client);
    stop->setObjectName(QStringLiteral("IDC_STOP"));
    place(stop, 139, 142, 43, 12);
    connect(stop, &QPushButton::clicked, this, &CTauntDlg::OnStop);
    // Which voice is playing; no tab stop, so the tab order stays the template's.
    m_playStatus = new QLabel(client);
    m_playStatus->setObjectName(QStringLiteral("playStatus"));
    place(m_playStatus, 186, 142, 78, 12);

    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const CTauntSlotControls& controls = kTauntSlotControls[slot];
        const GroupColumn& column = kGroupColumns[slot / kSlotsPerGroup];
        auto* button = new QPushButton(ToQt(controls.buttonCaption), client);
        button->setObjectName(ControlName("IDC_SET_", kTauntSlots[slot].name));
        place(button, column.buttonX, kFirstRowY + kRowStep * (controls.row - 1), 33, 12);
        connect(button, &QPushButton::clicked, this, [this, slot] { OnSetTaunt(slot); });
        m_buttons[slot] = button;
    }

    const CDialogUnits du(font());
    // The list's field is as high as the style draws it; its 150 units are the
    // height with the list dropped down. Squeezed below that, a style may draw
    // it flat, without its frame and arrow (Adwaita does): where the field needs
    // more than the template's room above the text box, what stands below it
    // moves down by the difference, and its group and the window grow by it.
    constexpr int kListY = 94;
    constexpr int kBelowListY = 107;
    const QRect listRect = du.Rect(13, kListY, 251, 150);
    const int fieldHeight = m_cbVoiceList->sizeHint().height();
    const int grow = std::max(0, fieldHeight - (du.Y(kBelowListY) - du.Y(kListY)));
    client->setFixedSize(du.X(279), du.Y(167) + grow);
    for (const auto& [widget, rect] : placement) {
        QRect pixels = du.Rect(rect.x(), rect.y(), rect.width(), rect.height());
        if (rect.top() >= kBelowListY) {
            pixels.translate(0, grow);
        } else if (rect.top() < kListY && rect.bottom() >= kBelowListY) {
            pixels.setBottom(pixels.bottom() + grow);
        }
        widget->setGeometry(pixels);
    }
    m_cbVoiceList->setGeometry(listRect.x(), listRect.y(), listRect.width(), fieldHeight);
    // The popup cuts long entries at the right, as the field does, so that
    // every row shows its voice ID and first words.
    m_cbVoiceList->view()->setTextElideMode(Qt::ElideRight);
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
    QAction* save = file->addAction(QStringLiteral("&Save"), this, [this] { OnFileSave(); });
    save->setObjectName(QStringLiteral("ID_FILE_SAVE"));
    save->setShortcut(QKeySequence::Save);
    QAction* prefs =
        file->addAction(QStringLiteral("&Preferences..."), this, &CTauntDlg::OnFilePreferences);
    prefs->setObjectName(QStringLiteral("ID_FILE_PREFERENCES"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &CTauntDlg::OnFileExit);
    exit->setObjectName(QStringLiteral("ID_FILE_EXIT"));
    // Ctrl+Q on every platform, where the platform's own Quit key may be none.
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QAction* about = bar->addAction(QStringLiteral("About"));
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
        const std::wstring text = QString::fromLatin1(kAboutMenuText).toStdWString();
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text.c_str());
    }
#endif
}

}  // namespace jibeloom
