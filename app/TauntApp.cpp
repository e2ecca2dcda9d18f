#include "app/TauntApp.h"

#include <QSettings>
#include <QString>

#include "app/GameFolder.h"
#include "app/GameInstall.h"
#include "config/GamePath.h"

namespace jibeloom {

namespace {

CTauntApp* g_pApp = nullptr;

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

CTauntApp::CTauntApp(std::string applicationName) : m_strAppName(std::move(applicationName)) {
    g_pApp = this;
}

CTauntApp::~CTauntApp() {
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

CTauntApp* GetTauntApp() {
    return g_pApp;
}

bool CTauntApp::InitInstance() {
    SettleGameFolder();
    if (m_runMainWindow) {
        m_runMainWindow();
    }
    return false;
}

void CTauntApp::SettleGameFolder() {
    m_strGameFolder = GetProfileString(kSettingsSection, kLocationEntry);
    if (!m_strGameFolder.empty()) {
        return;
    }
    const std::optional<std::string> installed = FindGameInstallFolder();
    if (!installed || installed->empty()) {
        return;
    }
    m_strGameFolder = WithTrailingSeparator(*installed);
    // A failed store is not fatal: the folder is still used for this run.
    WriteProfileString(kSettingsSection, kLocationEntry, m_strGameFolder);
}

std::string CTauntApp::GetProfileString(const std::string& section,
                                        const std::string& entry) const {
    // On Windows this is HKCU\Software\<maker>\<application>\<section>; elsewhere
    // the per-user configuration file of the same address.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromUtf8(kRegistryKey), ToQString(m_strAppName));
    settings.beginGroup(ToQString(section));
    return settings.value(ToQString(entry)).toString().toStdString();
}

bool CTauntApp::WriteProfileString(const std::string& section, const std::string& entry,
                                   const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromUtf8(kRegistryKey), ToQString(m_strAppName));
    settings.beginGroup(ToQString(section));
    settings.setValue(ToQString(entry), ToQString(value));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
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
