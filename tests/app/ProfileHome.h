#pragma once
// A private per-user setting for one test, so that settings are read and
// written there and never in the player's real one, nor in another test's
// running at the same time. On Linux the configuration home is a folder of
// the test's own; on Windows the setting is in the registry, which no folder
// redirects, so each test keeps it under an application name of its own
// (AppName), and the key goes with the test, as does the state folder of
// that name.

#include <stdlib.h>

#include <QSettings>
#include <QString>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/StateFolder.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace jibeloom::test {

class ProfileHome {
public:
    ProfileHome() : m_strName(UniqueName()) {
#ifndef _WIN32
        setenv("XDG_CONFIG_HOME", m_dir.str().c_str(), 1);
        // QSettings keeps the first configuration home it saw for the whole
        // process; point it here explicitly as well.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.str()));
#endif
    }
    ~ProfileHome() {
#ifdef _WIN32
        Maker().remove(QString::fromStdString(m_strName));
#endif
        // So does the application's state folder, which the window writes
        // (on Windows under %LOCALAPPDATA%, which no variable redirects).
        if (const std::optional<std::string> state = StateFolderPath(m_strName)) {
            std::error_code ec;
            std::filesystem::remove_all(*state, ec);
        }
    }
    ProfileHome(const ProfileHome&) = delete;
    ProfileHome& operator=(const ProfileHome&) = delete;

    // The application name to keep this test's setting under.
    const std::string& AppName() const { return m_strName; }

    // The setting of this test's application is stored (a file on Linux, a
    // registry key on Windows).
    bool HasSetting() const {
#ifdef _WIN32
        return Maker().childGroups().contains(QString::fromStdString(m_strName));
#else
        return std::filesystem::exists(FileOf(m_strName));
#endif
    }

    // Where the setting of `applicationName` lands on Linux.
    std::filesystem::path FileOf(const std::string& applicationName) const {
        return m_dir.path() / "Corvessa Software" / (applicationName + ".conf");
    }

private:
    static std::string UniqueName() {
        static std::atomic<int> counter{0};
#ifdef _WIN32
        const int pid = _getpid();
#else
        const int pid = static_cast<int>(getpid());
#endif
        return "jibeloom-test-" + std::to_string(pid) + "-" + std::to_string(++counter);
    }
#ifdef _WIN32
    // The maker's key, which holds a key per application.
    static QSettings Maker() {
        return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvessa Software"),
                         QSettings::NativeFormat);
    }
#endif

    TempDir m_dir;
    std::string m_strName;
};

}  // namespace jibeloom::test
