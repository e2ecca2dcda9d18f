#pragma once
// A private per-user configuration home for one test, so that settings are
// read and written there and never in the player's real one.

#include <stdlib.h>

#include <QSettings>
#include <QString>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace jibeloom::test {

class ProfileHome {
public:
    ProfileHome() {
        setenv("XDG_CONFIG_HOME", m_dir.str().c_str(), 1);
        // QSettings keeps the first configuration home it saw for the whole
        // process; point it here explicitly as well.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.str()));
    }

    // Where the setting of `applicationName` lands on this platform.
    std::filesystem::path FileOf(const std::string& applicationName) const {
        return m_dir.path() / "Corvessa Software" / (applicationName + ".conf");
    }

private:
    TempDir m_dir;
};

}  // namespace jibeloom::test
