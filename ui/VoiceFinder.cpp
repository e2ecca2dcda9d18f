#include "ui/VoiceFinder.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "ui/VoiceListModel.h"

namespace jibeloom {

// The rows of the dropped-down list: entries of the voice list, by row,
// read from it only when shown.
class CVoiceSearchModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(QAbstractItemModel* source, std::vector<std::size_t> rows) {
        beginResetModel();
        m_source = source;
        m_rows = std::move(rows);
        endResetModel();
    }
    int SourceRow(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
                   ? static_cast<int>(m_rows[static_cast<std::size_t>(row)])
                   : -1;
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    // Rows hold no more than `chars` characters of an entry, cut off at the
    // row's right edge as a list cuts off what does not fit: laying out lines
    // of hundreds of characters for every row shown would cost more than the
    // search itself.
    void SetShownChars(int chars) { m_nShownChars = std::max(1, chars); }
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = SourceRow(index.row());
        // The list's marks of voices the archive lacks show here as well.
        if (!m_source || row < 0 ||
            (role != Qt::DisplayRole && role != CVoiceListModel::kVoiceIdRole &&
             role != Qt::ForegroundRole && role != Qt::ToolTipRole &&
             role != Qt::AccessibleDescriptionRole)) {
            return {};
        }
        QVariant value = m_source->index(row, 0).data(role);
        if (role == Qt::DisplayRole) {
            QString text = value.toString();
            if (text.size() > m_nShownChars) {
                // Never half a character.
                text.truncate(text.at(m_nShownChars - 1).isHighSurrogate() ? m_nShownChars - 1
                                                                          : m_nShownChars);
                return text;
            }
        }
        return value;
    }

private:
    QPointer<QAbstractItemModel> m_source;
    std::vector<std::size_t> m_rows;
    int m_nShownChars = 256;
};

namespace {

constexpr int kPopupRows = 10;

bool IsEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers Modifiers(const QKeyEvent* e) {
    return e->modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

CVoiceFinder::CVoiceFinder(QComboBox* combo)
    : QObject(combo), m_combo(combo), m_field(combo->lineEdit()) {
    if (m_field != nullptr) {
        // The combo box holds the focus for its field and hands the field its
        // keys directly, past any filter: both are watched.
        m_combo->installEventFilter(this);
        m_field->installEventFilter(this);
        connect(m_field, &QLineEdit::textEdited, this, &CVoiceFinder::OnTextEdited);
    }
    // A selection made elsewhere (a slot's focus, the list's own popup, Up or
    // Down in the field) ends the search on that selection.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_bSelecting && m_bSearching) {
            HidePopup();
            m_bSearching = false;
        }
    });
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &CVoiceFinder::HidePopup);
}

CVoiceFinder::~CVoiceFinder() = default;

bool CVoiceFinder::IsPopupShown() const {
    return m_popup != nullptr && m_popup->isVisible();
}

void CVoiceFinder::EnsureIndex() {
    QAbstractItemModel* model = m_combo->model();
    if (m_index && m_indexedModel == model) {
        return;
    }
    if (m_indexedModel != model) {
        if (m_indexedModel) {
            disconnect(m_indexedModel, nullptr, this, nullptr);
        }
        // The list's texts may be replaced (the game's own subtitles): search those.
        const auto stale = [this] { m_index.reset(); };
        connect(model, &QAbstractItemModel::dataChanged, this, stale);
        connect(model, &QAbstractItemModel::modelReset, this, stale);
        connect(model, &QAbstractItemModel::layoutChanged, this, stale);
        connect(model, &QAbstractItemModel::rowsInserted, this, stale);
        connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
        connect(model, &QAbstractItemModel::rowsMoved, this, stale);
        m_indexedModel = model;
    }
    std::vector<CVoiceListEntry> entries;
    const int rows = model->rowCount();
    entries.reserve(static_cast<std::size_t>(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0);
        entries.push_back({index.data(Qt::DisplayRole).toString().toStdString(),
                           index.data(CVoiceListModel::kVoiceIdRole).toInt()});
    }
    m_index.emplace(entries);
}

void CVoiceFinder::OnTextEdited(const QString& text) {
    if (!m_bSearching) {
        m_bSearching = true;
        m_nSavedRow = m_combo->currentIndex();
        m_strSavedText = m_nSavedRow >= 0 ? m_combo->itemText(m_nSavedRow) : QString();
    }
    m_hideTimer->stop();
    EnsureIndex();
    const CVoiceSearchResult found = m_index->Find(text.toStdString());
    if (found.kind == CVoiceSearchResult::Kind::Words && !found.rows.empty()) {
        ShowPopup(found.rows);
    } else {
        HidePopup();
    }
    Select(found.rows.empty() ? -1 : static_cast<int>(found.rows.front()));
}

void CVoiceFinder::Select(int row) {
    if (m_combo->currentIndex() == row) {
        return;
    }
    const QString typed = m_field->text();
    const int cursor = m_field->cursorPosition();
    const bool typing = m_field->isModified();
    m_bSelecting = true;
    m_combo->setCurrentIndex(row);
    m_bSelecting = false;
    if (m_field->text() != typed) {
        m_field->setText(typed);
        m_field->setCursorPosition(cursor);
        // Still the user's text, being typed (setText forgets that).
        m_field->setModified(typing);
    }
}

void CVoiceFinder::Pick() {
    m_bSearching = false;
    const int row = m_combo->currentIndex();
    if (row >= 0) {
        m_field->setText(m_combo->itemText(row));
        // The start of the entry, its voice ID, is what must be in view.
        m_field->setCursorPosition(0);
    }
}

void CVoiceFinder::Restore() {
    HidePopup();
    m_bSearching = false;
    m_bSelecting = true;
    m_combo->setCurrentIndex(m_nSavedRow);
    m_bSelecting = false;
    m_field->setText(m_strSavedText);
    m_field->setCursorPosition(0);
}

void CVoiceFinder::ShowPopup(const std::vector<std::size_t>& rows) {
    if (m_popup == nullptr) {
        // A tool-tip window takes neither the focus nor the mouse: typing goes on
        // in the field, and a click elsewhere lands where it was aimed.
        m_popup = new QListView(m_combo->window());
        m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
        m_popup->setObjectName(QStringLiteral("voiceSearchPopup"));
        m_popup->setFocusPolicy(Qt::NoFocus);
        m_popup->viewport()->setFocusPolicy(Qt::NoFocus);
        m_popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_popup->setSelectionMode(QAbstractItemView::SingleSelection);
        m_popup->setUniformItemSizes(true);
        // A row cut short ends in an ellipsis, as in the list's own popup.
        m_popup->setTextElideMode(Qt::ElideRight);
        m_popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_results = new CVoiceSearchModel(m_popup);
        m_popup->setModel(m_results);
        connect(m_popup->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid()) {
                        Select(m_results->SourceRow(current.row()));
                    }
                });
        connect(m_popup, &QListView::clicked, this, &CVoiceFinder::OnPopupClicked);
        connect(m_popup, &QListView::doubleClicked, this, &CVoiceFinder::OnPopupDoubleClicked);
        m_combo->window()->installEventFilter(this);
    }
    // Half as much again as the row's width holds of average characters, so
    // that no row ends short of its width.
    const int charWidth = std::max(1, m_popup->fontMetrics().averageCharWidth());
    m_results->SetShownChars(3 * m_combo->width() / (2 * charWidth) + 8);
    m_results->SetRows(m_combo->model(), rows);
    m_popup->setCurrentIndex(m_results->index(0, 0));
    PlacePopup();
    // The list never becomes the active window, so the style draws it in its
    // inactive colours, which some styles grey as if disabled: present voices
    // would look like the missing ones. It is part of the active window, in
    // the field's colours as they are now.
    QPalette palette = m_combo->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    m_popup->setPalette(palette);
    m_popup->show();
}

void CVoiceFinder::PlacePopup() {
    const int rowHeight = std::max(1, m_popup->sizeHintForRow(0));
    const int shown = std::min(m_results->rowCount(), kPopupRows);
    const int height = shown * rowHeight + 2 * m_popup->frameWidth();
    QPoint at = m_combo->mapToGlobal(QPoint(0, m_combo->height()));
    if (const QScreen* screen = m_combo->screen()) {
        // Above the field when there is no room below it.
        const QRect room = screen->availableGeometry();
        if (at.y() + height > room.bottom() && at.y() - m_combo->height() - height >= room.top()) {
            at.setY(at.y() - m_combo->height() - height);
        }
    }
    m_popup->setGeometry(QRect(at, QSize(m_combo->width(), height)));
}

void CVoiceFinder::HidePopup() {
    m_hideTimer->stop();
    if (m_popup != nullptr) {
        m_popup->hide();
    }
}

void CVoiceFinder::MovePopupRow(int step) {
    const int count = m_results->rowCount();
    if (count == 0) {
        return;
    }
    const int current = m_popup->currentIndex().row();
    const int next = std::clamp(current < 0 ? 0 : current + step, 0, count - 1);
    m_popup->setCurrentIndex(m_results->index(next, 0));
}

void CVoiceFinder::OnPopupClicked(const QModelIndex& index) {
    Select(m_results->SourceRow(index.row()));
    Pick();
    // Left in view a moment, so that a second click can make it a double-click.
    m_hideTimer->start(QApplication::doubleClickInterval());
}

void CVoiceFinder::OnPopupDoubleClicked(const QModelIndex& index) {
    HidePopup();
    Select(m_results->SourceRow(index.row()));
    Pick();
    emit playRequested();
}

bool CVoiceFinder::eventFilter(QObject* watched, QEvent* e) {
    const bool field = m_field != nullptr && (watched == m_field || watched == m_combo);
    if (field && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (IsEnter(key) && Modifiers(key) == Qt::ControlModifier) {
            emit playRequested();
            return true;
        }
        if (!m_bSearching) {
            return false;
        }
        if (key->matches(QKeySequence::Cancel)) {
            Restore();
            return true;
        }
        if (IsEnter(key) && Modifiers(key) == Qt::NoModifier) {
            HidePopup();
            Pick();
            return true;
        }
        if (IsPopupShown() && Modifiers(key) == Qt::NoModifier) {
            const int page = std::max(1, kPopupRows - 1);
            switch (key->key()) {
                case Qt::Key_Up: MovePopupRow(-1); return true;
                case Qt::Key_Down: MovePopupRow(1); return true;
                case Qt::Key_PageUp: MovePopupRow(-page); return true;
                case Qt::Key_PageDown: MovePopupRow(page); return true;
                default: break;
            }
        }
        return false;
    }
    if (field && e->type() == QEvent::FocusOut) {
        // Leaving the field takes the selection as it stands.
        if (QApplication::activeWindow() != m_popup) {
            HidePopup();
            if (m_bSearching) {
                Pick();
            }
        }
        return false;
    }
    if (m_combo != nullptr && watched == m_combo->window()) {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                // The window grows as a match's subtitle needs more lines, or
                // is moved or resized: the matches follow the field (its
                // layout has placed it by now), and the search goes on.
                if (IsPopupShown()) {
                    PlacePopup();
                }
                break;
            case QEvent::Hide:
            case QEvent::WindowDeactivate:
                HidePopup();
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace jibeloom
