#include "ui/VoiceListModel.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace jibeloom {

CVoiceListModel::CVoiceListModel(std::vector<CVoiceListEntry> entries, QObject* parent)
    : QAbstractListModel(parent), m_entries(std::move(entries)) {}

void CVoiceListModel::ReplaceTexts(std::vector<CVoiceListEntry> entries) {
    const bool sameRows =
        std::equal(entries.begin(), entries.end(), m_entries.begin(), m_entries.end(),
                   [](const CVoiceListEntry& a, const CVoiceListEntry& b) {
                       return a.m_nVoiceId == b.m_nVoiceId;
                   });
    if (!sameRows) {
        // Not what the caller promised; a new list then, without a selection.
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
        return;
    }
    m_entries = std::move(entries);
    if (!m_entries.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

int CVoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant CVoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_entries.size()) {
        return {};
    }
    const CVoiceListEntry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(entry.m_strText);
        case kVoiceIdRole:
            return entry.m_nVoiceId;
        default:
            return {};
    }
}

QModelIndexList CVoiceListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                       int hits, Qt::MatchFlags flags) const {
    const QString text = value.toString();
    // Without letters in the prefix, letter case cannot matter: plain bytes compare.
    const bool letterless = std::none_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80 || c.isLetter(); });
    const bool prefixSearch = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith &&
                              !(flags & (Qt::MatchWrap | Qt::MatchRecursive));
    if (role != Qt::DisplayRole || !prefixSearch || !letterless || start.parent().isValid() ||
        value.userType() != QMetaType::QString) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const std::string prefix = text.toStdString();
    QModelIndexList found;
    for (int row = std::max(0, start.row()); row < rowCount(); ++row) {
        if (std::string_view(m_entries[static_cast<std::size_t>(row)].m_strText)
                .starts_with(prefix)) {
            found.append(index(row, start.column()));
            if (hits != -1 && found.size() >= hits) {
                break;
            }
        }
    }
    return found;
}

Qt::ItemFlags CVoiceListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

}  // namespace jibeloom
