#include "app/GameInstall.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "app/FakeWinePrefix.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

using test::FakeWinePrefix;
using test::kPlainKey;
using test::kWow64Key;

TEST(GameInstallWineTest, FindsTheEntryInEitherViewWhateverTheLetterCase) {
    const struct {
        const char* what;
        std::string sections;
    } cases[] = {
        {"32-bit view of a 64-bit prefix",
         FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)")},
        {"plain key", FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)")},
        {"key and value names in another case",
         R"([SOFTWARE\\quorlane productions\\VANTELLE\\1.0] 1700000000
"workingdirectory"="C:\\Games\\Vantelle"
)"},
        {"path in another case than on disk",
         FakeWinePrefix::GameKey(kPlainKey, R"(c:\\GAMES\\vantelle\\)")},
        {"forward slashes, dots and the long-path form",
         FakeWinePrefix::GameKey(kPlainKey, R"(\\\\?\\C:/Games/./Other/../Vantelle)")},
    };
    for (const auto& c : cases) {
        FakeWinePrefix wine;
        const std::string folder = wine.MakeFolder("Games/Vantelle");
        wine.MakeFolder("Games/Other");
        wine.WriteSystemReg(c.sections);
        EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder) << c.what;
    }
}

TEST(GameInstallWineTest, PrefersThe32BitViewAndFallsBackToTheOther) {
    FakeWinePrefix wine;
    const std::string folder32 = wine.MakeFolder("Program Files (x86)/Vantelle");
    const std::string folder64 = wine.MakeFolder("Program Files/Vantelle");
    const std::string key32 =
        FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Program Files (x86)\\Vantelle)");
    const std::string key64 = FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Program Files\\Vantelle)");

    wine.WriteSystemReg(key64 + key32);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder32);
    // An empty or unmappable 32-bit entry does not hide the other one.
    wine.WriteSystemReg(key64 + FakeWinePrefix::GameKey(kWow64Key, ""));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder64);
    wine.WriteSystemReg(key64 + FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Gone)"));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder64);
}

TEST(GameInstallWineTest, MapsNonAsciiNamesAndOtherDrivesThroughDosdevices) {
    FakeWinePrefix wine;
    const std::string accented = wine.MakeFolder(
        "Spiele/Vantelle \xc3\x89"
        "dition");
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Spiele\\Vantelle \x00c9dition)"));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), accented);

    // D: leads anywhere on the local disk, by an absolute link.
    test::TempDir elsewhere;
    std::filesystem::create_directories(elsewhere.path() / "Vantelle");
    std::filesystem::create_directory_symlink(elsewhere.path(), wine.Path() / "dosdevices" / "d:");
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(D:\\vantelle)"));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()),
              std::filesystem::canonical(elsewhere.path() / "Vantelle").string());
}

TEST(GameInstallWineTest, TakesValuesLongerThan255BytesWhole) {
    FakeWinePrefix wine;
    const std::string part(60, 'v');
    std::string relative = "Games";
    std::string windows = R"(C:\\Games)";
    for (int i = 0; i < 5; ++i) {
        relative += "/" + part + std::to_string(i);
        windows += R"(\\)" + part + std::to_string(i);
    }
    ASSERT_GT(windows.size(), 300u);
    const std::string folder = wine.MakeFolder(relative);
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, windows));
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), folder);
}

TEST(GameInstallWineTest, GivesNothingWithoutAUsableEntry) {
    FakeWinePrefix wine;
    wine.MakeFolder("Games/Vantelle");
    const struct {
        const char* what;
        std::string sections;
    } cases[] = {
        {"no game key", ""},
        {"key without the value", R"([Software\\Quorlane Productions\\Vantelle\\1.0] 1700000000
"Version"="1.0"
)"},
        {"value in a sub-key",
         FakeWinePrefix::GameKey(R"(Software\\Quorlane Productions\\Vantelle\\1.0\\Patch)",
                                 R"(C:\\Games\\Vantelle)")},
        {"drive the prefix does not map",
         FakeWinePrefix::GameKey(kPlainKey, R"(Q:\\Games\\Vantelle)")},
        {"folder that is not there", FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle2)")},
        {"relative path", FakeWinePrefix::GameKey(kPlainKey, R"(Games\\Vantelle)")},
        {"UNC path", FakeWinePrefix::GameKey(kPlainKey, R"(\\\\server\\Games\\Vantelle)")},
    };
    for (const auto& c : cases) {
        wine.WriteSystemReg(c.sections);
        EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), std::nullopt) << c.what;
    }
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix() + "/missing"), std::nullopt);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(""), std::nullopt);
}

#ifndef _WIN32
TEST(GameInstallWineTest, RegistryThatIsNoRegularFileIsNotRead) {
    // A pipe would block the start-up forever; a folder reads as nothing.
    FakeWinePrefix wine;
    ASSERT_EQ(mkfifo((wine.Path() / "system.reg").c_str(), 0600), 0);
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(wine.Prefix()), std::nullopt);
    FakeWinePrefix folder;
    std::filesystem::create_directory(folder.Path() / "system.reg");
    EXPECT_EQ(FindGameInstallFolderInWinePrefix(folder.Prefix()), std::nullopt);
}

TEST(GameInstallTest, LooksInWineprefixElseInDotWineOfHome) {
    FakeWinePrefix wine;
    const std::string folder = wine.MakeFolder("Games/Vantelle");
    wine.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));
    {
        test::ScopedEnv prefix("WINEPREFIX", wine.Prefix().c_str());
        EXPECT_EQ(FindGameInstallFolder(), folder);
    }
    test::TempDir home;
    std::filesystem::create_directory_symlink(wine.Path(), home.path() / ".wine");
    test::ScopedEnv homeEnv("HOME", home.str().c_str());
    {
        test::ScopedEnv prefix("WINEPREFIX", "");
        EXPECT_EQ(FindGameInstallFolder(), folder);
    }
    test::ScopedEnv prefix("WINEPREFIX", (home.str() + "/no-prefix").c_str());
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);
}
#endif

}  // namespace
}  // namespace jibeloom
