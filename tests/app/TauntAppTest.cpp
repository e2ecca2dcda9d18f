#include "app/TauntApp.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/FakeWinePrefix.h"
#include "app/ProfileHome.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

using test::FakeWinePrefix;
using test::kPlainKey;
using test::kWow64Key;
using test::ProfileHome;
using test::ScopedEnv;

TEST(ApplicationNameTest, IsTheExecutableFileNameWithoutItsExtension) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/usr/bin/jibeloom", "jibeloom"},
        {"/opt/Jibeloom/Jibeloom.exe", "Jibeloom"},
        {"taunts.v2.exe", "taunts.v2"},            // only the last extension goes
        {"/home/p/tools.d/MyTaunts", "MyTaunts"},  // a dot in a folder is no extension
        {"/home/p/.jibeloom", ".jibeloom"},
        {"", "Jibeloom"},
        {"/usr/bin/", "Jibeloom"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplicationNameFromExecutable(c.path), c.name) << c.path;
    }
}

TEST(TauntAppTest, GetTauntAppIsTheLiveApplicationObject) {
    EXPECT_EQ(GetTauntApp(), nullptr);
    {
        CTauntApp app("Jibeloom");
        EXPECT_EQ(GetTauntApp(), &app);
    }
    EXPECT_EQ(GetTauntApp(), nullptr);
}

class TauntAppProfileTest : public ::testing::Test {
protected:
    const std::string& Name() const { return m_home.AppName(); }
    QSettings Stored() const {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvessa Software",
                         QString::fromStdString(Name()));
    }

    ProfileHome m_home;
    FakeWinePrefix m_wine;
    ScopedEnv m_prefixEnv{"WINEPREFIX", m_wine.Prefix().c_str()};
};

TEST_F(TauntAppProfileTest, SettingIsKeptPerUserUnderMakerAndApplicationName) {
    CTauntApp app(Name());
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), "");
    ASSERT_TRUE(app.WriteProfileString("Settings", "Location", "/games/Vantell\xc3\xa9/"));
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), "/games/Vantell\xc3\xa9/");
    EXPECT_TRUE(m_home.HasSetting());

    // A renamed executable reads and writes a setting of its own.
    CTauntApp renamed(ApplicationNameFromExecutable("/usr/local/bin/MyTaunts.bin"));
    EXPECT_EQ(renamed.GetProfileString("Settings", "Location"), "");
}

TEST_F(TauntAppProfileTest, StoredFolderKeepsItsBytesUntilTheNextStart) {
    const char* const folders[] = {
        "/games/Vantelle/",
        "/games/Vantell\xc3\xa9/",    // UTF-8
        "/games/caf\xe9/\xff\x01x/",  // not UTF-8: the file system's bytes
        "/games/a, b/\"q\"\\[x]=y/",  // characters the file format quotes
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(CTauntApp(Name()).WriteProfileString("Settings", "Location", folder));
        CTauntApp next(Name());
        next.SettleGameFolder();
        EXPECT_EQ(next.m_strGameFolder, folder);
    }
    // A folder of that name on disk is the one found.
    const test::TempDir dir;
    const std::string folder = dir.str() + "/caf\xe9/";
    std::filesystem::create_directory(folder);
    CTauntApp(Name()).WriteProfileString("Settings", "Location", folder);
    CTauntApp next(Name());
    next.SettleGameFolder();
    EXPECT_TRUE(std::filesystem::is_directory(next.m_strGameFolder));
}

TEST_F(TauntAppProfileTest, HandEditedValueIsTakenAsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry holds no hand-edited lines of text";
#endif
    const struct {
        const char* line;
        const char* folder;
    } cases[] = {
        {"Location=/games/Vantelle/", "/games/Vantelle/"},
        {"Location=/games/a, b/", "/games/a, b/"},  // an unquoted comma
        {"Location=/games/a,b/", "/games/a,b/"},
        {"Location = /games/a ,  b /  ", "/games/a ,  b /"},
        {"Location=/games/a,", "/games/a,"},
        {"Location=\"/games/a\", b", "/games/a, b"},  // quotes too: the parts, joined
    };
    // Every line has a length of its own, so QSettings, which caches the file
    // while its size and time stamp stay, reads each one anew.
    const std::filesystem::path file = m_home.FileOf(Name());
    std::filesystem::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(file, std::ios::trunc) << "[General]\nLocation=/other/\n[Settings]\n"
                                             << c.line << "\nOther=x\n";
        CTauntApp app(Name());
        app.SettleGameFolder();
        EXPECT_EQ(app.m_strGameFolder, c.folder);
    }
}

TEST_F(TauntAppProfileTest, StoredSettingWinsEvenWhenItsFolderIsGone) {
    m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    CTauntApp app(Name());
    app.WriteProfileString("Settings", "Location", "/no/such/folder");

    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "/no/such/folder");  // exactly as stored, no separator added
}

TEST_F(TauntAppProfileTest, WithoutSettingTheInstallationEntryIsTakenAndStored) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix";
#endif
    const std::string folder = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    for (const bool emptySetting : {false, true}) {
        CTauntApp app(Name());
        Stored().remove("Settings");
        if (emptySetting) {
            // An empty stored value counts as none.
            app.WriteProfileString("Settings", "Location", "");
        }
        app.SettleGameFolder();
        EXPECT_EQ(app.m_strGameFolder, folder + "/") << emptySetting;
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), folder + "/") << emptySetting;
    }
}

TEST_F(TauntAppProfileTest, FirstStartFindsTheGameInAWineFrontEndsPrefixAndStoresIt) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix";
#endif
    // No WINEPREFIX: the prefixes the front ends keep in the home are searched.
    const char* const prefixes[] = {
        ".local/share/bottles/bottles/Vantelle",
        "Games/vantelle",
        ".steam/steam/steamapps/compatdata/2620/pfx",
    };
    for (const char* where : prefixes) {
        SCOPED_TRACE(where);
        const test::TempDir home;
        const FakeWinePrefix wine(home.path() / where);
        const std::string folder = wine.MakeFolder("Games/Vantelle");
        wine.WriteSystemReg(FakeWinePrefix::GameKey(kWow64Key, R"(C:\\Games\\Vantelle)"));
        const ScopedEnv homeEnv("HOME", home.str().c_str());
        const ScopedEnv prefixEnv("WINEPREFIX", nullptr);
        Stored().remove("Settings");

        CTauntApp app(Name());
        app.SettleGameFolder();
        EXPECT_EQ(app.m_strGameFolder, folder + "/");
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), folder + "/");
    }
}

TEST_F(TauntAppProfileTest, SeparatorIsAppendedOnlyWhenMissing) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix";
#endif
    // Z: is the whole file system in a Wine prefix; its root already ends in one.
    std::filesystem::create_directory_symlink("/", m_wine.Path() / "dosdevices" / "z:");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(Z:\\)"));
    CTauntApp app(Name());
    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "/");
}

TEST_F(TauntAppProfileTest, WithoutSettingOrEntryTheFolderStaysEmptyAndNothingIsStored) {
    m_wine.WriteSystemReg(R"([Software\\Quorlane Productions\\Vantelle\\1.0] 1700000000
"Version"="1.0"
)");
    CTauntApp app(Name());
    app.m_strGameFolder = "left over";
    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "");
    EXPECT_FALSE(Stored().contains("Settings/Location"));
}

TEST_F(TauntAppProfileTest, InitInstanceSettlesTheFolderBeforeTheWindowRunsAndReturnsFalse) {
    CTauntApp app(Name());
    app.WriteProfileString("Settings", "Location", "/games/Vantelle/");
    EXPECT_FALSE(app.InitInstance());  // no window set: nothing to run
    app.m_strGameFolder.clear();

    int runs = 0;
    app.m_runMainWindow = [&] {
        ++runs;
        ASSERT_NE(GetTauntApp(), nullptr);
        EXPECT_EQ(GetTauntApp()->m_strGameFolder, "/games/Vantelle/");
    };
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(runs, 1);
}

TEST_F(TauntAppProfileTest, GivenFolderIsUsedForTheRunWithoutLookingUpOrStoring) {
    m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    CTauntApp app(Name());
    app.m_givenGameFolder = "/given/";
    std::string seen;
    app.m_runMainWindow = [&] { seen = app.m_strGameFolder; };
    app.InitInstance();
    EXPECT_EQ(seen, "/given/");
    EXPECT_FALSE(m_home.HasSetting());
}

}  // namespace
}  // namespace jibeloom
