// The main window's controls and menus: the slot groups side by side above
// the voice's box, placed by layouts that follow the window's size and the
// controls' texts, and the tab order.

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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

constexpr std::size_t kGroupCount = 3;
constexpr std::size_t kSlotsPerGroup = 4;
// The window's size at its first run, in dialog units of its font: the size
// it has always had, or more where its controls need it.
constexpr int kDefaultWidthDu = 279;
constexpr int kDefaultHeightDu = 167;
// The subtitle box shows between these many lines, as many as its text needs;
// a longer text scrolls by whole lines.
constexpr int kSubtitleMinLines = 3;
constexpr int kSubtitleMaxLines = 8;
// The voice list drops down at least this many rows, more as the window has room.
constexpr int kListMinRows = 10;

// At least `width` wide, and never narrower than the style's size hint for
// its text: an explicit minimum alone would let the layout squeeze it below.
void SetButtonWidth(QPushButton* button, int width) {
    button->ensurePolished();
    button->setMinimumWidth(std::max(width, button->sizeHint().width()));
}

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

// The selected voice's subtitle: as high as its text needs at its width, in
// whole lines between the bounds, so that no line is ever cut in half.
class SubtitleBox final : public QPlainTextEdit {
public:
    explicit SubtitleBox(QWidget* parent) : QPlainTextEdit(parent) {
        // Lines wrap at the width, and the scroll bar's room is always kept,
        // so that the width never depends on the height.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QPlainTextEdit::textChanged, this, &SubtitleBox::Fit);
        Fit();
    }

    QSize sizeHint() const override {
        return QSize(QPlainTextEdit::sizeHint().width(), m_iHeight);
    }
    QSize minimumSizeHint() const override {
        return QSize(QPlainTextEdit::minimumSizeHint().width(), m_iHeight);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        Fit();
    }
    void changeEvent(QEvent* e) override {
        QPlainTextEdit::changeEvent(e);
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            Fit();
        }
    }

private:
    void Fit() {
        // The lines as the box itself lays them out at its present width
        // (asking for a block's rectangle lays it out), the leading included.
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
        if (layout == nullptr) {
            return;
        }
        qreal text = 0;
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid() && lines < kSubtitleMaxLines;
             block = block.next()) {
            layout->blockBoundingRect(block);
            const QTextLayout* laid = block.layout();
            for (int i = 0; i < laid->lineCount() && lines < kSubtitleMaxLines; ++i, ++lines) {
                text += laid->lineAt(i).height();
            }
        }
        // Lines not there are as high as one of the font's.
        if (lines < kSubtitleMinLines) {
            text += (kSubtitleMinLines - lines) * std::ceil(QFontMetricsF(font()).lineSpacing());
        }
        // The document's margin above and below; the box scrolls unless it
        // has a pixel to spare beyond them.
        const QMargins margins = contentsMargins();
        const int height = static_cast<int>(std::ceil(text + 2 * document()->documentMargin())) +
                           1 + margins.top() + margins.bottom();
        if (height != m_iHeight) {
            m_iHeight = height;
            setFixedHeight(height);
            updateGeometry();
        }
    }

    int m_iHeight = 0;
};

}  // namespace

void CTauntDlg::CreateControls() {
    const CDialogUnits du(font());
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // The spacing of the window's template: 7 units of margin, the groups 3
    // apart, a row's controls 2 above each other.
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(du.X(7), du.Y(6), du.X(7), du.Y(3));
    column->setSpacing(du.Y(1));

    // Above the slots, where the user looks first, while the window has no game.
    m_noGameFolder = new QLabel(tr(kNoGameFolderText), client);
    m_noGameFolder->setObjectName(QStringLiteral("noGameFolder"));
    m_noGameFolder->hide();
    column->addWidget(m_noGameFolder);

    // The three groups share the width.
    auto* groups = new QHBoxLayout;
    groups->setSpacing(du.X(3));
    column->addLayout(groups);

    m_tauntButtons = new QButtonGroup(this);
    // Pressing one presses no other; the group is the arrow keys' way among them.
    m_tauntButtons->setExclusive(false);
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (std::size_t group = 0; group < kGroupCount; ++group) {
        const std::size_t first = group * kSlotsPerGroup;
        auto* box = new QGroupBox(TauntGroupText(first), client);
        box->setObjectName(QStringLiteral("slotGroup%1").arg(group));
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        groups->addWidget(box, 1);
        auto* rows = new QGridLayout(box);
        rows->setHorizontalSpacing(du.X(2));
        rows->setVerticalSpacing(du.Y(2));
        rows->setContentsMargins(du.X(4), du.Y(2), du.X(4), du.Y(3));
        rows->setColumnStretch(1, 1);
        for (std::size_t slot = first; slot < first + kSlotsPerGroup; ++slot) {
            const CTauntSlotCaptions& captions = kTauntSlotCaptions[slot];
            const QString caption = TauntSlotCaptionText(slot);

            auto* button = new QPushButton(WithRowMnemonic(TauntButtonText(slot)), box);
            button->setObjectName(ControlName("IDC_SET_", kTauntSlots[slot].name));
            button->setToolTip(tr("Set %1 to the selected voice").arg(caption));
            // Three buttons say "Taunt 1": a screen reader hears which slot each sets.
            button->setAccessibleName(tr("Set %1").arg(caption));
            SetButtonWidth(button, du.X(33));
            rows->addWidget(button, captions.row - 1, 0);
            connect(button, &QPushButton::clicked, this, [this, slot] { OnSetTaunt(slot); });
            m_tauntButtons->addButton(button);
            m_buttons[slot] = button;

            auto* edit = new QLineEdit(box);
            edit->setObjectName(ControlName("IDC_EDIT_", kTauntSlots[slot].name));
            edit->setProperty(kSlotProperty, static_cast<int>(slot));
            edit->setAccessibleName(caption);
            // Room for a five-digit ID beside its mark; wider as the window is.
            edit->setMinimumWidth(du.X(39));
            edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            rows->addWidget(edit, captions.row - 1, 1);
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

    auto* voiceBox = new QGroupBox(tr("Voice Locator"), client);
    voiceBox->setObjectName(QStringLiteral("voiceLocator"));
    column->addWidget(voiceBox);
    // The window's extra height is the voice list's, when it drops down.
    column->addStretch(1);
    auto* voice = new QVBoxLayout(voiceBox);
    voice->setContentsMargins(du.X(6), du.Y(2), du.X(6), du.Y(3));
    voice->setSpacing(du.Y(3));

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
    m_cbVoiceList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    // Its label takes Alt+V to the field, and names the box for a screen
    // reader, which on Linux hears a combo box's text as its name.
    auto* voiceLabel = new QLabel(tr("&Voice:"), voiceBox);
    voiceLabel->setObjectName(QStringLiteral("voiceLabel"));
    voiceLabel->setAccessibleName(voiceName);
    voiceLabel->setBuddy(m_cbVoiceList);
    auto* voiceRow = new QHBoxLayout;
    voiceRow->setSpacing(du.X(3));
    voiceRow->addWidget(voiceLabel);
    voiceRow->addWidget(m_cbVoiceList, 1);
    voice->addLayout(voiceRow);
    connect(m_cbVoiceList, &QComboBox::currentIndexChanged, this,
            [this](int) { OnSelchangeVoiceList(); });
    // Made after the window's own key filter, so that it sees the field's keys first.
    m_finder = new CVoiceFinder(m_cbVoiceList);
    connect(m_finder, &CVoiceFinder::playRequested, this, &CTauntDlg::OnPlay);
    // The popup cuts long entries at the right, as the field does, so that
    // every row shows its voice ID and first words.
    m_cbVoiceList->view()->setTextElideMode(Qt::ElideRight);
    m_cbVoiceList->setMaxVisibleItems(kListMinRows);

    m_editVoiceText = new SubtitleBox(voiceBox);
    m_editVoiceText->setObjectName(QStringLiteral("IDC_VOICE_TEXT"));
    m_editVoiceText->setAccessibleName(tr("Subtitle"));
    m_editVoiceText->setReadOnly(true);
    m_editVoiceText->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
    m_editVoiceText->setFocusPolicy(Qt::StrongFocus);
    m_editVoiceText->setTabChangesFocus(true);
    voice->addWidget(m_editVoiceText);

    auto* play = new CInstantButton(tr("&Play"), voiceBox);
    play->setObjectName(QStringLiteral("IDC_PLAY"));
    play->setToolTip(tr("Play the selected voice"));
    SetButtonWidth(play, du.X(43));
    connect(play, &QPushButton::clicked, this, &CTauntDlg::OnPlay);
    play->installEventFilter(this);
    m_play = play;
    auto* stop = new QPushButton(tr("&Stop"), voiceBox);
    stop->setObjectName(QStringLiteral("IDC_STOP"));
    stop->setToolTip(tr("Stop the voice that is playing"));
    SetButtonWidth(stop, du.X(43));
    connect(stop, &QPushButton::clicked, this, &CTauntDlg::OnStop);
    // Which voice is playing; no tab stop. Play and Stop stand in the middle:
    // the status and the space before them share what is left.
    m_playStatus = new QLabel(voiceBox);
    m_playStatus->setObjectName(QStringLiteral("playStatus"));
    QSizePolicy statusPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // It keeps its room while hidden, so that Play and Stop stay where they are.
    statusPolicy.setRetainSizeWhenHidden(true);
    m_playStatus->setSizePolicy(statusPolicy);
    m_playStatus->hide();
    auto* pair = new QHBoxLayout;
    pair->setSpacing(du.X(2));
    pair->addWidget(play);
    pair->addWidget(stop);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(0);
    m_playStatus->setContentsMargins(du.X(4), 0, 0, 0);
    buttons->addLayout(pair, 0, 1);
    buttons->addWidget(m_playStatus, 0, 2);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(2, 1);
    voice->addLayout(buttons);

    // The order the eye reads: the groups left to right, in each row the
    // button and then its slot, top to bottom; then the voice, its text, Play
    // and Stop.
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* next) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    };
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        chain(m_buttons[slot]);
        chain(m_edits[slot]);
    }
    chain(m_cbVoiceList);
    chain(m_editVoiceText);
    chain(play);
    chain(stop);

    // Enter belongs to the window, not to whichever button was made first.
    for (QPushButton* button : client->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

QSize CTauntDlg::DefaultSize() const {
    const CDialogUnits du(font());
    const QSize needed = minimumSizeHint();
    const int menuAndStatus = (menuBar() != nullptr ? menuBar()->sizeHint().height() : 0) +
                              (statusBar() != nullptr ? statusBar()->sizeHint().height() : 0);
    return QSize(std::max(needed.width(), du.X(kDefaultWidthDu)),
                 std::max(needed.height(), du.Y(kDefaultHeightDu) + menuAndStatus));
}

void CTauntDlg::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The dropped-down list takes the height below its field.
    if (m_cbVoiceList == nullptr) {
        return;
    }
    const int rowHeight = std::max(1, m_cbVoiceList->fontMetrics().height() + 2);
    const int below = height() - m_cbVoiceList->mapTo(this, QPoint(0, m_cbVoiceList->height())).y();
    m_cbVoiceList->setMaxVisibleItems(std::max(kListMinRows, below / rowHeight));
}

void CTauntDlg::CreateMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    setMenuBar(bar);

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
