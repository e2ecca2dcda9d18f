#pragma once
// Find-as-you-type in the voice list's field. Digits select the first voice
// whose ID begins with them; words drop down the entries that hold them, best
// first, and the highlighted one is the selection. Enter or a click picks,
// Esc goes back to the selection from before the search. The typed text stays
// in the field while the search lasts, so the field and the selection never
// disagree: a text that matches nothing leaves nothing selected.

#include <QObject>
#include <QPointer>

#include <optional>

#include "voice/VoiceSearch.h"

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QTimer;

namespace jibeloom {

class CVoiceSearchModel;

class CVoiceFinder : public QObject {
    Q_OBJECT
public:
    // Works on the editable `combo`, whose rows carry CVoiceListModel's voice ID role.
    explicit CVoiceFinder(QComboBox* combo);
    ~CVoiceFinder() override;

    // A search is under way: text was typed and not yet picked or given up.
    bool IsSearching() const { return m_bSearching; }
    // The dropped-down list of word matches, made on first need.
    QListView* Popup() const { return m_popup; }
    bool IsPopupShown() const;

signals:
    // Ctrl+Enter in the field, or a double-click in the dropped-down list.
    void playRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OnTextEdited(const QString& text);
    void EnsureIndex();
    // Makes `row` (-1: none) the combo's selection, keeping what was typed.
    void Select(int row);
    // Ends the search on the selection: the field shows its whole entry.
    void Pick();
    // Ends the search, back to the selection and text from before it.
    void Restore();
    void ShowPopup(const std::vector<std::size_t>& rows);
    // Under the field (above it without room below), as wide as the box.
    void PlacePopup();
    void HidePopup();
    void MovePopupRow(int step);
    void OnPopupClicked(const QModelIndex& index);
    void OnPopupDoubleClicked(const QModelIndex& index);

    QComboBox* m_combo;
    QLineEdit* m_field;
    QListView* m_popup = nullptr;
    CVoiceSearchModel* m_results = nullptr;
    QTimer* m_hideTimer = nullptr;

    std::optional<CVoiceSearchIndex> m_index;  // built on the first keystroke
    QPointer<QAbstractItemModel> m_indexedModel;

    bool m_bSearching = false;
    bool m_bSelecting = false;  // our own selection change, not the user's elsewhere
    int m_nSavedRow = -1;
    QString m_strSavedText;
};

}  // namespace jibeloom
