#include "app/TauntApp.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "app/RegistryValue.h"
#endif

#include "app/GameFolder.h"
#include "app/GameInstall.h"
#include "config/GamePath.h"
#include "config/ShownName.h"

namespace jibeloom {

namespace {

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromBytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The raw text of `entry` in `section` of an INI file, trimmed as QSettings
// trims a value; nothing when it is not there or holds quotes or escapes,
// whose meaning only QSettings knows.
std::optional<std::string> RawIniValue(const QString& fileName, const QString& section,
                                       const QString& entry) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    bool inSection = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inSection = line == "[" + section.toUtf8() + "]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals < 0 || line.left(equals).trimmed() != entry.toUtf8()) {
            continue;
        }
        const QByteArray value = line.mid(equals + 1).trimmed();
        found = value.contains('"') || value.contains('\\') ? std::nullopt
                                                            : std::optional(FromBytes(value));
    }
    return found;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Whether QSettings finds text in `file` that it cannot parse: it would
// rewrite such a file as far as it understood it, losing the rest. QSettings
// tells a format error only while it parses, parses a section only when asked
// for its keys, and parses a file once for the whole process while its size
// and time stay: the answer is kept on the same terms.
bool IsUnparseableSettingsFile(const QString& file) {
    struct Parsed {
        qint64 size;
        QDateTime modified;
        bool unparseable;
    };
    static std::mutex mutex;
    static std::map<QString, Parsed> parsed;
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    const std::lock_guard lock(mutex);
    const auto known = parsed.find(path);
    if (known != parsed.end() && known->second.size == info.size() &&
        known->second.modified == info.lastModified()) {
        return known->second.unparseable;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.allKeys();
    const bool unparseable = settings.status() == QSettings::FormatError;
    parsed[path] = Parsed{info.size(), info.lastModified(), unparseable};
    return unparseable;
}
#endif

#ifdef _WIN32
// The key QSettings keeps `section` of the application's setting in, below
// HKEY_CURRENT_USER.
std::string SettingsKey(const std::string& application, const std::string& section) {
    return std::string("Software\\") + kMakerName + "\\" + application + "\\" + section;
}
#endif

}  // namespace

CTauntApp::CTauntApp(std::string applicationName, std::optional<std::string> givenGameFolder)
    : m_strAppName(std::move(applicationName)), m_givenGameFolder(std::move(givenGameFolder)) {}

CSettledGameFolder CTauntApp::SettleGameFolder(StoreInstallFolder store) {
    if (m_givenGameFolder) {
        return {*m_givenGameFolder, {}};
    }
    CSettledGameFolder settled;
    const std::optional<CMessage> problem = SettingsFileProblem();
    if (problem) {
        settled.notices.push_back(*problem);  // which says that nothing is stored either
    }
    CFoundGameFolder found = FindGameFolder();
    if (found.refusal) {
        settled.notices.push_back(std::move(*found.refusal));
        settled.refused = true;
    }
    settled.folder = std::move(found.folder);
    if (found.source == CFoundGameFolder::Source::Install && !problem &&
        store == StoreInstallFolder::Yes) {
        // A failed store is not fatal: the folder is still used for this run.
        if (std::optional<CMessage> failure = StoreGameFolder(settled.folder)) {
            settled.notices.push_back(std::move(*failure));
        }
    }
    return settled;
}

CFoundGameFolder CTauntApp::FindGameFolder() const {
    std::string stored = GetProfileString(kSettingsSection, kLocationEntry);
    if (!stored.empty()) {
        std::optional<std::string> plain = PlainGameFolder(stored);
        if (!plain) {
            // Told, and the start goes on without it.
            CMessage refusal = DeviceFolderMessage(stored);
            refusal.severity = MessageSeverity::Warning;
            return {{}, CFoundGameFolder::Source::Setting, std::move(refusal)};
        }
        return {std::move(*plain), CFoundGameFolder::Source::Setting, {}};
    }
    const std::optional<std::string> installed = FindGameInstallFolder();
    if (!installed || installed->empty()) {
        return {};
    }
    return {WithTrailingSeparator(*installed), CFoundGameFolder::Source::Install, {}};
}

std::optional<CTauntApp::RefusedSettings> CTauntApp::RefusedSettingsFile() const {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    namespace fs = std::filesystem;
    // Where QSettings keeps the setting here and reads it first, and the
    // maker's file it reads as well; both are read as soon as it is made.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString maker = QString::fromUtf8(kMakerName);
    const QString files[] = {
        home + u'/' + maker + u'/' + ToQString(m_strAppName) + QStringLiteral(".conf"),
        home + u'/' + maker + QStringLiteral(".conf")};
    for (const QString& file : files) {
        const std::string name = FromBytes(QFile::encodeName(file));
        std::error_code ec;
        const fs::file_status status = fs::status(name, ec);
        if (!fs::exists(status)) {
            // QSettings would write a link's missing target, wherever it points.
            if (fs::is_symlink(fs::symlink_status(name, ec))) {
                return RefusedSettings{name, RefusedSettings::Kind::DanglingLink, {}};
            }
            continue;
        }
        if (!fs::is_regular_file(status)) {
            return RefusedSettings{name, RefusedSettings::Kind::NotRegularFile, {}};
        }
        // No settings of ours come near this: such a file is not worth reading.
        const std::uintmax_t size = fs::file_size(name, ec);
        if (ec || size > kMaxSettingsFileBytes) {
            return RefusedSettings{name, RefusedSettings::Kind::TooLarge, {}};
        }
    }
    for (const QString& file : files) {
        if (QFile::exists(file) && IsUnparseableSettingsFile(file)) {
            return RefusedSettings{FromBytes(QFile::encodeName(file)),
                                   RefusedSettings::Kind::NotSettingsFormat, {}};
        }
    }
#elif defined(_WIN32)
    // QSettings reads a value of a type it does not know as bytes taken for
    // text, and writing over it would lose what it held.
    const std::string key = SettingsKey(m_strAppName, kSettingsSection);
    const std::optional<CRegistryValue> location = ReadUserRegistryValue(key, kLocationEntry);
    if (location && location->kind == CRegistryValue::Kind::Other) {
        return RefusedSettings{"HKEY_CURRENT_USER\\" + key + "\\" + kLocationEntry,
                               RefusedSettings::Kind::NotText, location->typeName};
    }
#endif
    return std::nullopt;
}

CMessage CTauntApp::RefusedSettings::Reason() const {
    switch (kind) {
        case Kind::NotRegularFile:
            break;
        case Kind::DanglingLink:
            return MakeMessage(MessageId::ReasonDanglingLink);
        case Kind::TooLarge:
            return MakeMessage(MessageId::ReasonOverLimit, MessageBytes{kMaxSettingsFileBytes});
        case Kind::NotSettingsFormat:
            return MakeMessage(MessageId::ReasonNotSettingsFormat);
        case Kind::NotText:
            return MakeMessage(MessageId::ReasonNotText, typeName);
    }
    return MakeMessage(MessageId::ReasonNotRegularFile);
}

std::optional<CMessage> CTauntApp::SettingsFileProblem() const {
    const std::optional<RefusedSettings> refused = RefusedSettingsFile();
    if (!refused) {
        return std::nullopt;
    }
    if (refused->kind == RefusedSettings::Kind::NotRegularFile) {
        return MakeMessage(MessageId::SettingsNotRegularFile, ShownName(refused->file));
    }
    if (refused->kind == RefusedSettings::Kind::NotText) {
        return MakeMessage(MessageId::SettingLeftAsIs, refused->file, refused->Reason());
    }
    return MakeMessage(MessageId::SettingsLeftAsIs, ShownName(refused->file), refused->Reason());
}

std::optional<CMessage> CTauntApp::StoreGameFolder(const std::string& folder) {
    const std::optional<WriteFailure> failure =
        WriteProfileValue(kSettingsSection, kLocationEntry, folder);
    if (!failure) {
        return std::nullopt;
    }
    return MakeMessage(MessageId::SettingsNotStored, ShownName(failure->file), failure->reason);
}

std::string CTauntApp::GetProfileString(const std::string& section,
                                        const std::string& entry) const {
    if (RefusedSettingsFile()) {
        return {};
    }
#ifdef _WIN32
    // QSettings gives an expandable value as stored, its %NAME% references unreplaced.
    const std::optional<CRegistryValue> stored =
        ReadUserRegistryValue(SettingsKey(m_strAppName, section), entry);
    if (stored && stored->kind == CRegistryValue::Kind::ExpandableText) {
        return stored->text;
    }
#endif
    // On Windows this is HKCU\Software\<maker>\<application>\<section>; elsewhere
    // the per-user configuration file of the same address.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromUtf8(kMakerName), ToQString(m_strAppName));
    settings.beginGroup(ToQString(section));
    const QVariant value = settings.value(ToQString(entry));
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            // A name that is not UTF-8, as the file system gave it (see below).
            return FromBytes(value.toByteArray());
        case QMetaType::QStringList: {
            // An unquoted comma, typed by hand, makes a list of one text: take
            // the text as written in the file, else its parts joined as
            // QSettings split them (the registry never splits).
            const auto raw = RawIniValue(settings.fileName(), ToQString(section), ToQString(entry));
            return raw ? *raw : value.toStringList().join(QStringLiteral(", ")).toStdString();
        }
        default:
            return value.toString().toStdString();
    }
}

bool CTauntApp::WriteProfileString(const std::string& section, const std::string& entry,
                                   const std::string& value) {
    return !WriteProfileValue(section, entry, value);
}

std::optional<CTauntApp::WriteFailure> CTauntApp::WriteProfileValue(const std::string& section,
                                                                    const std::string& entry,
                                                                    const std::string& value) {
    if (const std::optional<RefusedSettings> refused = RefusedSettingsFile()) {
        return WriteFailure{refused->file, refused->Reason()};
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromUtf8(kMakerName), ToQString(m_strAppName));
    settings.beginGroup(ToQString(section));
    // A folder name that is not valid UTF-8 has no exact text form: keep its
    // bytes, so that the same folder is found at the next start.
    const QString text = ToQString(value);
    const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
    if (text.toUtf8() == bytes) {
        settings.setValue(ToQString(entry), text);
    } else {
        settings.setValue(ToQString(entry), bytes);
    }
    settings.endGroup();
    settings.sync();
    std::string file = FromBytes(QFile::encodeName(settings.fileName()));
    switch (settings.status()) {
        case QSettings::NoError:
            return std::nullopt;
        case QSettings::FormatError:
            return WriteFailure{std::move(file), MakeMessage(MessageId::ReasonNotSettingsFormat)};
        default:
            return WriteFailure{std::move(file), MakeMessage(MessageId::ReasonCannotWrite)};
    }
}

std::string ApplicationNameFromExecutable(const std::string& executablePath) {
    size_t start = executablePath.size();
    while (start > 0 && !IsPathSeparator(executablePath[start - 1])) {
        --start;
    }
    std::string name = executablePath.substr(start);
    const size_t dot = name.rfind('.');
    // A leading dot starts a hidden file's name, not an extension.
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name.empty() ? std::string("Jibeloom") : name;
}

}  // namespace jibeloom
