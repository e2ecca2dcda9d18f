/*
 * Supplies a combo box's rows from a vector of voice entries, building the shown text on request,
 * and keeps a parallel vector of marks for voices the archive lacks. The marks steer the colour,
 * tooltip and accessible description of a row, while its text, voice ID and flags do not depend on
 * them. Changes to texts or marks reach the views through dataChanged, and a different set of
 * entries resets the model. Prefix searches without letters scan the stored bytes directly and
 * must find the same rows as a search of the shown texts.
 */
#include "ui/VoiceListModel.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/Message.h"
#include "front/MessageText.h"
#include "front/SubtitleText.h"

namespace jibeloom {

namespace {

// The entry as the list shows it: a voice line without a subtitle says so in
// the user's language.
QString ShownText(const CVoiceListEntry& entry) {
    QString text = QString::fromStdString(entry.m_strText);
    if (entry.VoiceLine().empty()) {
        text += NoSubtitleText();
    }
    return text;
}

// Whether the entry as shown begins with `prefix`, without making a Qt text of it.
bool ShownStartsWith(const CVoiceListEntry& entry, std::string_view prefix,
                     std::string_view noSubtitle) {
    // A prefix no longer than the stored text is decided by that text alone. A longer one can
    // match only if the entry has no subtitle, since the shown row then goes on with the "no
    // subtitle" text: with a stored "17: " and the prefix "17: (", the remaining "(" must begin
    // that text.
    const std::string_view text(entry.m_strText);
    if (prefix.size() <= text.size()) {
        return text.starts_with(prefix);
    }
    return entry.VoiceLine().empty() && prefix.starts_with(text) &&
           noSubtitle.starts_with(prefix.substr(text.size()));
}

}  // namespace

CVoiceListModel::CVoiceListModel(std::vector<CVoiceListEntry> entries, QObject* parent)
    : QAbstractListModel(parent), m_entries(std::move(entries)) {}

void CVoiceListModel::ReplaceTexts(std::vector<CVoiceListEntry> entries) {
    // The four-iterator form also compares lengths, so a shorter or longer list counts as
    // different rows.
    const bool sameRows =
        std::equal(entries.begin(), entries.end(), m_entries.begin(), m_entries.end(),
                   [](const CVoiceListEntry& a, const CVoiceListEntry& b) {
                       return a.m_nVoiceId == b.m_nVoiceId;
                   });
    if (!sameRows) {
        // Not what the caller promised; a new list then, without a selection
        // or marks, which belonged to the old rows.
        beginResetModel();
        m_entries = std::move(entries);
        m_missing.clear();
        endResetModel();
        return;
    }
    // The marks go by row number, so with the same IDs in the same order they still fit and are
    // kept.
    m_entries = std::move(entries);
    if (!m_entries.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

void CVoiceListModel::MarkMissingVoices(const std::function<bool(int voiceId)>& held,
                                        const QString& archiveName) {
    std::vector<bool> missing(m_entries.size());
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        missing[row] = !held(m_entries[row].m_nVoiceId);
    }
    // Having no marks is stored as an empty vector, not as one full of false. The comparison below
    // and ClearMissingVoices rely on that single form.
    if (std::find(missing.begin(), missing.end(), true) == missing.end()) {
        missing.clear();
    }
    // Unchanged marks send no signal. Besides repainting, each dataChanged makes a CVoiceFinder on
    // this model discard its search index.
    if (missing == m_missing && archiveName == m_archiveName) {
        return;
    }
    m_missing = std::move(missing);
    m_archiveName = archiveName;
    MarksChanged();
}

void CVoiceListModel::ClearMissingVoices() {
    if (!m_missing.empty()) {
        m_missing.clear();
        MarksChanged();
    }
}

bool CVoiceListModel::IsMissing(int row) const {
    // The size check also covers the unmarked state, where the vector is empty and each row counts
    // as present.
    return row >= 0 && static_cast<std::size_t>(row) < m_missing.size() &&
           m_missing[static_cast<std::size_t>(row)];
}

void CVoiceListModel::MarksChanged() {
    if (!m_entries.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1),
                         {Qt::ForegroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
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
            return ShownText(entry);
        case kVoiceIdRole:
            return entry.m_nVoiceId;
        case Qt::ForegroundRole:
            if (IsMissing(index.row())) {
                // The palette is read at each request, so the grey follows a changed colour
                // scheme.
                return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            }
            return {};
        case Qt::ToolTipRole:
            if (IsMissing(index.row())) {
                return tr("%1 holds no voice %2")
                    .arg(m_archiveName, QString::number(entry.m_nVoiceId));
            }
            return {};
        case Qt::AccessibleDescriptionRole:
            // A screen reader hears what the grey shows, after the row's
            // text: the sentence the voice's Play would tell.
            if (IsMissing(index.row())) {
                return MessageText(MakeMessage(MessageId::VoiceNotInArchive,
                                               std::to_string(entry.m_nVoiceId),
                                               m_archiveName.toStdString()));
            }
            return {};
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
    // The quick scan runs once from the start row to the end, so searches that wrap are left to
    // the base class. MatchWrap is among the default flags: a caller must pass flags without it to
    // get the quick path.
    const bool prefixSearch = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith &&
                              !(flags & (Qt::MatchWrap | Qt::MatchRecursive));
    if (role != Qt::DisplayRole || !prefixSearch || !letterless || start.parent().isValid() ||
        value.userType() != QMetaType::QString) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const std::string prefix = text.toStdString();
    const std::string noSubtitle = NoSubtitleText().toStdString();
    QModelIndexList found;
    // An invalid start index has row -1 and begins at the first row.
    for (int row = std::max(0, start.row()); row < rowCount(); ++row) {
        if (ShownStartsWith(m_entries[static_cast<std::size_t>(row)], prefix, noSubtitle)) {
            found.append(index(row, start.column()));
            // A hit count of -1 asks for all matching rows.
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
