/*
 * Keeps a window's edited but unsaved taunts in a small text file per game folder, so that a later
 * run can take them up again. A lock file beside each record marks it as in use, and the held
 * lock, path and folder are one shared state that is set and cleared together. Claiming a record
 * left behind also holds it, so the next Keep for that folder rewrites the same file. Clear
 * deletes the held record, while Release, like destruction, gives up only the lock and leaves the
 * text on disk.
 */
#include "app/UnsavedRecord.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>

#include <utility>

#include "app/StateFolder.h"

namespace jibeloom {

namespace {

constexpr char kHeader[] = "[Unsaved]";
constexpr char kFolderKey[] = "Folder";
// Twelve slots of a line edit's longest text, encoded, fit many times over;
// anything larger is no record of ours.
constexpr qint64 kMaxRecordBytes = 4 * 1024 * 1024;

// The folder as one spelling: a trailing separator, `\` for `/` or (on
// Windows) another case name the same folder.
QString FolderKey(const std::string& folder) {
    // A relative path is taken from the current directory, and "." and ".." are resolved in the
    // text alone: "/games/x/../tf/" gives "/games/tf". Links are not followed, so a link and its
    // target count as two folders.
    QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(folder)).absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    return path;
}

// Keeps each value on one line: "50%=a" becomes "50%25%3Da", which Decoded turns back.
QByteArray Encoded(const std::string& text) {
    // Line ends, `=` and `%` must not stand as they are; paths stay readable.
    return QByteArray::fromStdString(text).toPercentEncoding("/\\: ()");
}

std::string Decoded(const QByteArray& text) {
    return QByteArray::fromPercentEncoding(text).toStdString();
}

std::optional<std::size_t> SlotOfName(const QByteArray& name) {
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const std::string_view slotName = kTauntSlots[slot].name;
        if (name == QByteArray(slotName.data(), static_cast<qsizetype>(slotName.size()))) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadRecordFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes) {
        return std::nullopt;
    }
    // One byte past the limit is asked for, so that a file that grew after the size check is still
    // noticed.
    const QByteArray bytes = file.read(kMaxRecordBytes + 1);
    if (bytes.size() > kMaxRecordBytes) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace

std::string UnsavedRecordName(const std::string& folder, int index) {
    // 16 hex digits are the first 8 bytes of the hash. Two folders could share them, which is why
    // the record names its folder and ClaimLeftOver compares it.
    const QByteArray hash =
        QCryptographicHash::hash(FolderKey(folder).toUtf8(), QCryptographicHash::Sha256).toHex();
    std::string name = "unsaved-" + hash.left(16).toStdString();
    // Index 1 has no suffix; index 2 ends in "-2.ini".
    if (index > 1) {
        name += "-" + std::to_string(index);
    }
    return name + ".ini";
}

std::string FormatUnsavedRecord(const CUnsavedTaunts& taunts) {
    QByteArray text = QByteArray(kHeader) + '\n';
    text += QByteArray(kFolderKey) + '=' + Encoded(taunts.folder) + '\n';
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        // A slot edited to empty text still gets its line, "<name>=", so that parsing marks it as
        // edited; a slot without a line was not edited.
        if (taunts.edited.test(slot)) {
            const std::string_view name = kTauntSlots[slot].name;
            text += QByteArray(name.data(), static_cast<qsizetype>(name.size())) + '=' +
                    Encoded(taunts.values.Slot(slot)) + '\n';
        }
    }
    return text.toStdString();
}

// All or nothing: one line that does not fit refuses the whole text, so half a record is never
// given back. Blank lines are skipped, and the header must come before anything else.
std::optional<CUnsavedTaunts> ParseUnsavedRecord(const std::string& text) {
    const QList<QByteArray> lines = QByteArray::fromStdString(text).split('\n');
    CUnsavedTaunts taunts;
    bool header = false;
    bool folder = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        if (!header) {
            if (line != kHeader) {
                return std::nullopt;
            }
            header = true;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) {
            return std::nullopt;
        }
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == kFolderKey) {
            if (folder) {
                return std::nullopt;
            }
            folder = true;
            taunts.folder = Decoded(value);
            continue;
        }
        const std::optional<std::size_t> slot = SlotOfName(key);
        // An unknown name or a slot given twice refuses the record, as no value could be
        // preferred.
        if (!slot || taunts.edited.test(*slot)) {
            return std::nullopt;
        }
        taunts.edited.set(*slot);
        taunts.values.Slot(*slot) = Decoded(value);
    }
    if (!folder || taunts.folder.empty()) {
        return std::nullopt;
    }
    return taunts;
}

CUnsavedRecord::CUnsavedRecord(std::string applicationName)
    : m_strAppName(std::move(applicationName)) {}

CUnsavedRecord::~CUnsavedRecord() {
    Release();
}

bool CUnsavedRecord::Hold(const std::string& folder, int index) {
    const std::optional<std::string> state = StateFolderPath(m_strAppName);
    if (!state) {
        return false;
    }
    const std::string path = *state + "/" + UnsavedRecordName(folder, index);
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(path + ".lock"));
    // A running window holds its record however long it runs; only the lock
    // of a process that is gone counts as free.
    lock->setStaleLockTime(0);
    // Does not wait: a name held elsewhere fails at once, and whatever this object held before
    // stays held.
    if (!lock->tryLock(0)) {
        return false;
    }
    Release();
    m_pLock = std::move(lock);
    m_strPath = path;
    m_strFolder = folder;
    // A run killed while it wrote the record leaves the writer's temporary
    // file ("<record>.XXXXXX"); only the holder writes the record, so it goes.
    const QDir dir(QString::fromStdString(*state));
    // Six characters after the dot match the temporary files but not the ".lock" file just taken.
    const QString temporary = QString::fromStdString(UnsavedRecordName(folder, index)) +
                              QStringLiteral(".??????");
    for (const QString& left : dir.entryList({temporary}, QDir::Files | QDir::Hidden)) {
        QFile::remove(dir.filePath(left));
    }
    return true;
}

std::optional<CUnsavedTaunts> CUnsavedRecord::ClaimLeftOver(const std::string& folder) {
    Release();
    const std::optional<std::string> state = StateFolderPath(m_strAppName);
    if (!state || folder.empty()) {
        return std::nullopt;
    }
    const QString key = FolderKey(folder);
    for (int index = 1; index <= kUnsavedRecordsPerFolder; ++index) {
        const QString path = QString::fromStdString(*state + "/" + UnsavedRecordName(folder, index));
        // Existence is tested first, so that no lock is made for names without a record. A failed
        // Hold means the record is passed over.
        if (!QFileInfo::exists(path) || !Hold(folder, index)) {
            continue;
        }
        const std::optional<std::string> text = ReadRecordFile(path);
        std::optional<CUnsavedTaunts> taunts =
            text ? ParseUnsavedRecord(*text) : std::optional<CUnsavedTaunts>();
        if (!taunts) {
            // Nothing in it can be given back, and left there it would stay for good.
            Clear();
            continue;
        }
        if (FolderKey(taunts->folder) != key) {
            Release();  // another folder's whose name happens to be the same
            continue;
        }
        // Still locked on return, so no other window can claim the same taunts.
        return taunts;
    }
    return std::nullopt;
}

bool CUnsavedRecord::Keep(const CUnsavedTaunts& taunts) {
    // Folders compare by key, so "/games/tf" and "/games/tf/" keep the same record; a real change
    // of folder deletes the old one.
    if (m_pLock && FolderKey(m_strFolder) != FolderKey(taunts.folder)) {
        Clear();
    }
    if (!m_pLock) {
        if (!EnsureStateFolder(m_strAppName)) {
            return false;
        }
        // The name is locked before looking for a record, so no other holder can write one between
        // the look and the use.
        for (int index = 1; index <= kUnsavedRecordsPerFolder && !m_pLock; ++index) {
            // A free name that still has a record is an earlier run's, kept for a later start.
            if (Hold(taunts.folder, index) && QFileInfo::exists(QString::fromStdString(m_strPath))) {
                Release();
            }
        }
        if (!m_pLock) {
            return false;
        }
    }
    // QSaveFile replaces the record only at commit, so a failed or interrupted write leaves the
    // former one whole. The lock stays held after a failure, and the next call tries the same
    // name.
    QSaveFile file(QString::fromStdString(m_strPath));
    const QByteArray text = QByteArray::fromStdString(FormatUnsavedRecord(taunts));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// The file goes while the lock is still held; after unlocking, another window could already have
// its own record under that name. Without a hold nothing is deleted.
void CUnsavedRecord::Clear() {
    if (m_pLock) {
        QFile::remove(QString::fromStdString(m_strPath));
    }
    Release();
}

void CUnsavedRecord::Release() {
    if (m_pLock) {
        m_pLock->unlock();
        m_pLock.reset();
    }
    m_strPath.clear();
    m_strFolder.clear();
}

// Empty while no record is held.
std::string CUnsavedRecord::HeldPath() const {
    return m_strPath;
}

}  // namespace jibeloom
