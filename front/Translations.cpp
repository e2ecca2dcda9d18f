#include "front/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>

#include <vector>

namespace jibeloom {

namespace {

// Our .qm files, built into the program (front/CMakeLists.txt).
constexpr const char* kOurFolder = ":/i18n";

}  // namespace

CTranslations::CTranslations(const QLocale& locale) {
    // The system's languages in the user's order ("de-AT", "de", "en-GB"...),
    // up to English, the language of our texts: QTranslator::load(QLocale)
    // would pass over an English that comes first and take a later language.
    std::vector<QLocale> wanted;
    for (const QString& language : locale.uiLanguages()) {
        const QLocale one(language);
        if (one.language() == QLocale::English || one.language() == QLocale::C) {
            break;
        }
        wanted.push_back(one);
    }
#ifdef _WIN32
    // Built into the program with Qt itself (front/CMakeLists.txt).
    const QString qtFolder = QStringLiteral(":/qt-i18n");
#else
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    // The first language we have; Qt's own texts in the same one. Where we
    // have none of them, Qt's own for the first (standard buttons, the file
    // chooser), our texts staying English. Qt's translations may be missing
    // (Debian: qt6-translations-l10n); its texts are then English.
    for (const QLocale& one : wanted) {
        if (m_ours.load(one, QStringLiteral("jibeloom"), QStringLiteral("_"),
                        QString::fromLatin1(kOurFolder))) {
            m_strLanguage = QLocale::languageToCode(one.language());
            if (m_qt.load(one, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder)) {
                QCoreApplication::installTranslator(&m_qt);
            }
            QCoreApplication::installTranslator(&m_ours);
            return;
        }
    }
    if (!wanted.empty() &&
        m_qt.load(wanted.front(), QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder)) {
        QCoreApplication::installTranslator(&m_qt);
    }
}

CTranslations::~CTranslations() {
    QCoreApplication::removeTranslator(&m_ours);
    QCoreApplication::removeTranslator(&m_qt);
}

}  // namespace jibeloom
