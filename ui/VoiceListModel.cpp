#include "ui/VoiceListModel.h"

#include <utility>

namespace jibeloom {

CVoiceListModel::CVoiceListModel(std::vector<CVoiceListEntry> entries, QObject* parent)
    : QAbstractListModel(parent), m_entries(std::move(entries)) {}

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
        case VoiceIdRole:
            return entry.m_nVoiceId;
        default:
            return {};
    }
}

Qt::ItemFlags CVoiceListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

}  // namespace jibeloom
