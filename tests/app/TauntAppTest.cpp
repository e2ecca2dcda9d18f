#include "app/TauntApp.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>

#include "app/FakeWinePrefix.h"
#include "app/ProfileHome.h"
#include "support/ScopedEnv.h"

namespace jibeloom {
namespace {

using test::FakeWinePrefix;
using test::kPlainKey;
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
    ProfileHome m_home;
    FakeWinePrefix m_wine;
    ScopedEnv m_prefixEnv{"WINEPREFIX", m_wine.Prefix().c_str()};
};

TEST_F(TauntAppProfileTest, SettingIsKeptPerUserUnderMakerAndApplicationName) {
    CTauntApp app("Jibeloom");
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), "");
    ASSERT_TRUE(app.WriteProfileString("Settings", "Location", "/games/Vantell\xc3\xa9/"));
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), "/games/Vantell\xc3\xa9/");
    EXPECT_TRUE(std::filesystem::exists(m_home.FileOf("Jibeloom")));

    // A renamed executable reads and writes a setting of its own.
    CTauntApp renamed(ApplicationNameFromExecutable("/usr/local/bin/MyTaunts.bin"));
    EXPECT_EQ(renamed.GetProfileString("Settings", "Location"), "");
}

TEST_F(TauntAppProfileTest, StoredSettingWinsEvenWhenItsFolderIsGone) {
    m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    CTauntApp app("Jibeloom");
    app.WriteProfileString("Settings", "Location", "/no/such/folder");

    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "/no/such/folder");  // exactly as stored, no separator added
}

TEST_F(TauntAppProfileTest, WithoutSettingTheInstallationEntryIsTakenAndStored) {
    const std::string folder = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    for (const bool emptySetting : {false, true}) {
        CTauntApp app("Jibeloom");
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvessa Software", "Jibeloom")
            .remove("Settings");
        if (emptySetting) {
            // An empty stored value counts as none.
            app.WriteProfileString("Settings", "Location", "");
        }
        app.SettleGameFolder();
        EXPECT_EQ(app.m_strGameFolder, folder + "/") << emptySetting;
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), folder + "/") << emptySetting;
    }
}

TEST_F(TauntAppProfileTest, SeparatorIsAppendedOnlyWhenMissing) {
    // Z: is the whole file system in a Wine prefix; its root already ends in one.
    std::filesystem::create_directory_symlink("/", m_wine.Path() / "dosdevices" / "z:");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(Z:\\)"));
    CTauntApp app("Jibeloom");
    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "/");
}

TEST_F(TauntAppProfileTest, WithoutSettingOrEntryTheFolderStaysEmptyAndNothingIsStored) {
    m_wine.WriteSystemReg(R"([Software\\Quorlane Productions\\Vantelle\\1.0] 1700000000
"Version"="1.0"
)");
    CTauntApp app("Jibeloom");
    app.m_strGameFolder = "left over";
    app.SettleGameFolder();
    EXPECT_EQ(app.m_strGameFolder, "");
    EXPECT_FALSE(
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Corvessa Software", "Jibeloom")
            .contains("Settings/Location"));
}

TEST_F(TauntAppProfileTest, InitInstanceSettlesTheFolderBeforeTheWindowRunsAndReturnsFalse) {
    CTauntApp app("Jibeloom");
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

}  // namespace
}  // namespace jibeloom
