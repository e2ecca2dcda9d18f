#pragma once
// The voice list's items, handed to the combo box in one piece: all entries
// at once, converted to Qt text only when a row is shown or searched. Rows
// whose voice the game's archive lacks are greyed, with a tooltip and a
// description for screen readers that say so; they stay enabled and
// selectable, for their subtitle and the taunt buttons.

#include <QAbstractListModel>

#include <QString>

#include <functional>
#include <vector>

#include "voice/VoiceLineTable.h"

namespace jibeloom {

class CVoiceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Item data role that carries the voice ID of a row.
    static constexpr int kVoiceIdRole = Qt::UserRole;

    explicit CVoiceListModel(std::vector<CVoiceListEntry> entries, QObject* parent = nullptr);

    // New texts for the same entries (same voice IDs in the same order): the
    // rows, their item data and the selection stay.
    void ReplaceTexts(std::vector<CVoiceListEntry> entries);

    // Greys each row whose voice `held` denies, its tooltip naming
    // `archiveName`; the other rows lose any mark.
    void MarkMissingVoices(const std::function<bool(int voiceId)>& held,
                           const QString& archiveName);
    // No row is greyed.
    void ClearMissingVoices();
    bool IsMissing(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The window's prefix search by a slot's digits, without making a Qt text
    // of every entry; anything else goes to the general search.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

private:
    void MarksChanged();

    std::vector<CVoiceListEntry> m_entries;
    // By row; empty while no row is marked.
    std::vector<bool> m_missing;
    QString m_archiveName;
};

}  // namespace jibeloom
