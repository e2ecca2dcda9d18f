// Which translations the locale gets: ours where we have its language, Qt's
// own with them, and Qt's alone for a language we lack (on Linux, where
// Qt's are the system's).

#include "front/Translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "front/MessageText.h"
#include "front/QtCoreApp.h"

namespace jibeloom {
namespace {

TEST(TranslationsTest, TheLanguageIsTheFirstOfTheLocaleThatWeHave) {
    test::EnsureQCoreApplication();
    const struct {
        const char* locale;
        const char* language;  // ours installed; empty: our English
        const char* group;     // one of our texts
        const char* qtSave;    // a standard button's text, from Qt's own translation
    } cases[] = {
        {"de_DE", "de", "Sprüche: Death Match", "Speichern"},
        {"de_AT", "de", "Sprüche: Death Match", "Speichern"},
        {"fr_FR", "fr", "Provoc. Death Match", "Enregistrer"},
        {"en_GB", "", "Death Match Taunts", "Save"},
#ifdef _WIN32
        // A language we have no translation for: all English, as the program
        // carries Qt's own translations only for the languages we have.
        {"es_ES", "", "Death Match Taunts", "Save"},
#else
        // A language we have no translation for: Qt's texts in it, ours English.
        {"es_ES", "", "Death Match Taunts", "Guardar"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const CTranslations translations{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(translations.Language(), QString::fromLatin1(c.language));
        EXPECT_EQ(TauntGroupText(0), QString::fromUtf8(c.group));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"),
                  QString::fromUtf8(c.qtSave))
            << "Qt's own translations (Debian: qt6-translations-l10n) are not loaded";
    }
    // Gone with the object: English again, ours and Qt's.
    EXPECT_EQ(TauntGroupText(0), QStringLiteral("Death Match Taunts"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
}

}  // namespace
}  // namespace jibeloom
