// Sizes in the user's locale and language: the digits the locale's, the
// units the translation's, rounded up to the tenth.

#include "front/SizeText.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "front/QtCoreApp.h"
#include "front/Translations.h"

namespace jibeloom {
namespace {

TEST(SizeTextTest, SaysASizeInTheDigitsAndUnitsOfTheUsersLanguage) {
    test::EnsureQCoreApplication();
    constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
    const struct {
        const char* locale;
        std::uintmax_t bytes;
        const char* text;
    } cases[] = {
        {"en_US", 0, "0 bytes"},
        {"en_US", 1, "1 byte"},
        {"en_US", 2, "2 bytes"},
        {"en_US", 1024, "1 KiB"},
        // Just over a limit never reads as the limit.
        {"en_US", 1025, "1.1 KiB"},
        {"en_US", kMiB + 1, "1.1 MiB"},
        {"en_US", 327680000, "312.5 MiB"},
        {"en_US", 1024 * kMiB, "1,024 MiB"},
        // French and German take the singular differently.
        {"de_DE", 0, "0 Byte"},
        {"de_DE", 1, "1 Byte"},
        {"de_DE", 2, "2 Byte"},
        {"de_DE", 327680000, "312,5 MiB"},
        {"de_DE", 1024 * kMiB, "1.024 MiB"},
        {"fr_FR", 0, "0\u00a0octet"},
        {"fr_FR", 1, "1\u00a0octet"},
        {"fr_FR", 2, "2\u00a0octets"},
        {"fr_FR", 1025, "1,1\u00a0Kio"},
        {"fr_FR", 327680000, "312,5\u00a0Mio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.bytes));
        const QLocale locale(QString::fromLatin1(c.locale));
        const CTranslations translations{locale};
        EXPECT_EQ(SizeText(c.bytes, locale).toStdString(), c.text);
    }
    // Without a locale given, the user's.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SizeText(327680000).toStdString(), "312,5 MiB");
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace jibeloom
