#include "app/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "app/TauntApp.h"

namespace jibeloom {

std::optional<std::string> StateFolderPath(const std::string& applicationName) {
    // GenericDataLocation rather than AppLocalDataLocation: the latter is
    // named after QCoreApplication's names, which the command line and the
    // tests set differently; this one is named after the setting's address.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || applicationName.empty()) {
        return std::nullopt;
    }
    const QString folder = base + QLatin1Char('/') + QString::fromUtf8(kMakerName) +
                           QLatin1Char('/') + QString::fromStdString(applicationName);
    return QDir::toNativeSeparators(QDir::cleanPath(folder)).toStdString();
}

std::optional<std::string> EnsureStateFolder(const std::string& applicationName) {
    std::optional<std::string> folder = StateFolderPath(applicationName);
    if (!folder) {
        return std::nullopt;
    }
    const QString path = QString::fromStdString(*folder);
    QDir dir(path);
    if (!dir.exists()) {
        if (!QDir().mkpath(path)) {
            return std::nullopt;
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
    return folder;
}

}  // namespace jibeloom
