#include "app/TauntApp.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// Windows' own names of old, which would rename the program's calls.
#undef GetProfileString
#undef WriteProfileString
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/FakeWinePrefix.h"
#include "app/GameFolder.h"
#include "app/ProfileHome.h"
#include "app/WindowPlace.h"
#include "support/EnglishText.h"
#include "support/FileBytes.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

using test::FakeWinePrefix;
using test::kPlainKey;
using test::kWow64Key;
using test::ProfileHome;
using test::ScopedEnv;

// A dot at the start of a name begins no extension, so .jibeloom stays whole. A path without a
// file name, empty or ending in a slash, falls back to Jibeloom.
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

// Member order matters: m_wine has to exist before m_prefixEnv, whose initializer reads its path,
// and m_home moves the settings before a test opens any.
class TauntAppProfileTest : public ::testing::Test {
protected:
    const std::string& Name() const { return m_home.AppName(); }
    // Opens the same setting past CTauntApp, to check or clear what it stored. The maker and
    // application names must match those CTauntApp uses, or the tests would look at another file.
    // A change made through the temporary is written when it is destroyed, at the end of the
    // statement.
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
    // None of these folders has to exist, since a stored folder is not checked. In the third the
    // bytes e9 and ff are not valid UTF-8, so a plain trip through Unicode text would replace
    // them.
    const char* const folders[] = {
        "/games/Vantelle/",
        "/games/Vantell\xc3\xa9/",    // UTF-8
        "/games/caf\xe9/\xff\x01x/",  // not UTF-8: the file system's bytes
        "/games/a, b/\"q\"\\[x]=y/",  // characters the file format quotes
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        // The writing object is gone at the end of the statement, so the value can reach next only
        // through the stored setting.
        ASSERT_TRUE(CTauntApp(Name()).WriteProfileString("Settings", "Location", folder));
        CTauntApp next(Name());
        const CSettledGameFolder settled = next.SettleGameFolder();
        EXPECT_EQ(settled.folder, folder);
    }
    // A folder of that name on disk is the one found.
    const test::TempDir dir;
    const std::string folder = dir.str() + "/caf\xe9/";
    std::filesystem::create_directory(folder);
    CTauntApp(Name()).WriteProfileString("Settings", "Location", folder);
    CTauntApp next(Name());
    const CSettledGameFolder settled = next.SettleGameFolder();
    // The folder's name holds the lone byte e9, so this is true only if the very bytes came back.
    EXPECT_TRUE(std::filesystem::is_directory(settled.folder));
}

TEST_F(TauntAppProfileTest, HandEditedValueIsTakenAsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry holds no hand-edited lines of text";
#endif
    // The settings format reads an unquoted comma as a list separator, so a folder such as
    // /games/a, b/ arrives in parts that have to be joined again without losing a space. Spaces
    // around the equals sign and at the end of the line are dropped, those around an inner comma
    // stay.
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
        // The same key under [General] is a decoy: only the one in [Settings] counts. The line
        // after it shows that the value ends with its own line.
        std::ofstream(file, std::ios::trunc) << "[General]\nLocation=/other/\n[Settings]\n"
                                             << c.line << "\nOther=x\n";
        CTauntApp app(Name());
        const CSettledGameFolder settled = app.SettleGameFolder();
        EXPECT_EQ(settled.folder, c.folder);
    }
}

TEST_F(TauntAppProfileTest, StoredSettingWinsEvenWhenItsFolderIsGone) {
    m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    CTauntApp app(Name());
    app.WriteProfileString("Settings", "Location", "/no/such/folder");

    const CSettledGameFolder settled = app.SettleGameFolder();
    EXPECT_EQ(settled.folder, "/no/such/folder");  // exactly as stored, no separator added
    const CFoundGameFolder found = app.FindGameFolder();
    EXPECT_EQ(found.folder, "/no/such/folder");
    EXPECT_EQ(found.source, CFoundGameFolder::Source::Setting);
}

// Windows: a stored device path is taken in its plain spelling; one that names
// no folder on a drive is told and no folder taken, the setting left as it is.
TEST_F(TauntAppProfileTest, StoredDevicePathIsTakenPlainOrToldAndLeftAlone) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows has device paths; a backslash is a letter of a name here";
#endif
    CTauntApp app(Name());
    app.WriteProfileString("Settings", "Location", R"(\\?\C:\Games\Vantelle\)");
    EXPECT_EQ(app.SettleGameFolder().folder, R"(C:\Games\Vantelle\)");

    const std::string device = R"(\\.\PIPE\jibeloom)";
    app.WriteProfileString("Settings", "Location", device);
    const CSettledGameFolder settled = app.SettleGameFolder();
    EXPECT_EQ(settled.folder, "");
    // Told as a warning: the start goes on without it.
    CMessage told = DeviceFolderMessage(device);
    told.severity = MessageSeverity::Warning;
    EXPECT_EQ(settled.notices, std::vector<CMessage>{told});
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), device);
}

TEST_F(TauntAppProfileTest, WithoutSettingTheInstallationEntryIsTakenAndStored) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows finds the game in its registry, not in a Wine prefix";
#endif
    const std::string folder = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    for (const bool emptySetting : {false, true}) {
        CTauntApp app(Name());
        // The first round's SettleGameFolder stored a folder; without this the second round would
        // find it, and not the installation entry.
        Stored().remove("Settings");
        if (emptySetting) {
            // An empty stored value counts as none.
            app.WriteProfileString("Settings", "Location", "");
        }
        // FindGameFolder is asked before SettleGameFolder, since the latter stores the folder and
        // the source would then be the setting.
        const CFoundGameFolder found = app.FindGameFolder();
        EXPECT_EQ(found.folder, folder + "/") << emptySetting;
        EXPECT_EQ(found.source, CFoundGameFolder::Source::Install) << emptySetting;
        const CSettledGameFolder settled = app.SettleGameFolder();
        EXPECT_EQ(settled.folder, folder + "/") << emptySetting;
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
        // Takes the place of the fixture's WINEPREFIX for this round; while that is set, the home
        // is not searched.
        const ScopedEnv prefixEnv("WINEPREFIX", nullptr);
        Stored().remove("Settings");

        CTauntApp app(Name());
        const CSettledGameFolder settled = app.SettleGameFolder();
        EXPECT_EQ(settled.folder, folder + "/");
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
    const CSettledGameFolder settled = app.SettleGameFolder();
    EXPECT_EQ(settled.folder, "/");
}

TEST_F(TauntAppProfileTest, WithoutSettingOrEntryTheFolderStaysEmptyAndNothingIsStored) {
    m_wine.WriteSystemReg(R"([Software\\Quorlane Productions\\Vantelle\\1.0] 1700000000
"Version"="1.0"
)");
    CTauntApp app(Name());
    const CFoundGameFolder found = app.FindGameFolder();
    EXPECT_EQ(found.folder, "");
    EXPECT_EQ(found.source, CFoundGameFolder::Source::None);
    const CSettledGameFolder settled = app.SettleGameFolder();
    EXPECT_EQ(settled.folder, "");
    EXPECT_FALSE(Stored().contains("Settings/Location"));
}

// Whatever stands in the settings file's place that is no regular file is
// neither opened nor replaced: a FIFO would hold every start up as it is read.
// The start goes on as if nothing were stored, and says why.
TEST_F(TauntAppProfileTest, SettingsFileThatIsNoRegularFileIsToldAndNeitherReadNorWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows, not in a file, and Windows has no FIFOs";
#else
    namespace fs = std::filesystem;
    const std::string installed = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    const fs::path appFile = m_home.FileOf(Name());
    const fs::path makerFile = appFile.parent_path().string() + ".conf";
    struct Case {
        const char* what;
        fs::path at;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", appFile, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a FIFO", appFile,
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(p.string() + ".fifo", p);
         }},
        {"a folder", appFile, [](const fs::path& p) { fs::create_directory(p); }},
        {"the maker's file, a FIFO", makerFile,
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(appFile.parent_path());
        c.make(c.at);
        const std::string problem = "The settings file " + c.at.string() +
                                    " is not a regular file; Jibeloom neither reads the game "
                                    "folder from it nor stores one in it.";
        CTauntApp app(Name());
        CSettledGameFolder settled;
        auto settle = std::async(std::launch::async, [&app, &settled] {
            settled = app.SettleGameFolder();
            return app.WriteProfileString("Settings", "Location", "/games/other/");
        });
        if (settle.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the start waits on the settings file";
            // A writer lets the blocked read go on.
            const int writer = ::open(c.at.c_str(), O_RDWR | O_NONBLOCK);
            settle.wait();
            ::close(writer);
        } else {
            EXPECT_FALSE(settle.get());
        }
        EXPECT_EQ(settled.folder, installed + "/");
        EXPECT_EQ(English(settled.notices), std::vector<std::string>{problem});
        EXPECT_EQ(English(app.SettingsFileProblem()), problem);
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), "");
        EXPECT_EQ(English(app.StoreGameFolder("/games/other/")),
                  "Jibeloom could not store the game folder in " + c.at.string() +
                      ": it is not a regular file; it is used for this run only.");
        // Left as it was, not replaced by a file.
        EXPECT_FALSE(fs::is_regular_file(c.at));
        EXPECT_TRUE(fs::exists(c.at));
        fs::remove_all(appFile.parent_path());
        fs::remove(makerFile);
    }
#endif
}

// A settings file that cannot be read as ours is left byte for byte as it
// is, and its link as a link: neither the start, nor the window's place on
// closing, nor a folder chosen in Preferences writes it. The start says why,
// once, and goes on as if nothing were stored.
TEST_F(TauntAppProfileTest, SettingsFileThatCannotBeReadAsOursIsToldAndLeftAsItIs) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows, not in a file";
#else
    namespace fs = std::filesystem;
    const std::string installed = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    const fs::path appFile = m_home.FileOf(Name());
    const fs::path makerFile = appFile.parent_path().string() + ".conf";
    // The link's folder is there: only its file is missing.
    const fs::path target = appFile.parent_path() / "elsewhere" / "settings.conf";
    const std::string mine = "[Settings]\nLocation=/games/mine/\n";
    struct Case {
        const char* what;
        fs::path at;
        std::string bytes;  // none: a link to `target`, which is not there
        const char* reason;
    };
    const Case cases[] = {
        {"larger than 1 MiB", appFile, mine + "[Pad]\n" + std::string((1 << 20) + 1, 'x') + "\n",
         "it is larger than the limit of 1 MiB"},
        {"a section without its bracket", appFile, mine + "[Window\nGeometry=1 2 3 4\n",
         "its contents are not in the settings format"},
        {"a comment of another format", appFile, "# mine\n" + mine,
         "its contents are not in the settings format"},
        {"bytes of no text", appFile, mine + "\x01\xff\xfe\x00\x02\n",
         "its contents are not in the settings format"},
        {"the maker's file", makerFile, "[Settings\nLocation=/games/mine/\n",
         "its contents are not in the settings format"},
        {"a link to nothing", appFile, "", "it is a link to a file that does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(appFile.parent_path());
        if (c.bytes.empty()) {
            fs::create_directories(target.parent_path());
            fs::create_symlink(target, c.at);
        } else {
            std::ofstream(c.at, std::ios::binary) << c.bytes;
        }
        const std::string problem = "The settings file " + c.at.string() +
                                    " is left as it is: " + c.reason +
                                    ". Jibeloom neither reads the game folder from it nor stores "
                                    "one in it.";
        CTauntApp app(Name());
        const CSettledGameFolder settled = app.SettleGameFolder();
        EXPECT_EQ(settled.folder, installed + "/");
        EXPECT_EQ(English(settled.notices), std::vector<std::string>{problem});
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), "");
        // What the window writes when it closes, and after Preferences.
        EXPECT_FALSE(WriteWindowPlace(app, {{10, 20, 600, 400}, false}));
        EXPECT_EQ(English(app.StoreGameFolder("/games/other/")),
                  "Jibeloom could not store the game folder in " + c.at.string() + ": " +
                      c.reason + "; it is used for this run only.");
        if (c.bytes.empty()) {
            EXPECT_EQ(fs::read_symlink(c.at), target);
            EXPECT_FALSE(fs::exists(target));
        } else {
            EXPECT_TRUE(test::ReadFile(c.at) == c.bytes);
        }
        EXPECT_FALSE(fs::exists(c.at == appFile ? makerFile : appFile));
        fs::remove_all(appFile.parent_path());
        fs::remove(makerFile);
    }
#endif
}

#ifdef _WIN32
// The game folder's value in the registry, of any type, written and read back
// with the registry's own calls, as a tool other than QSettings would.
class StoredRegistryValue {
public:
    explicit StoredRegistryValue(const std::string& application)
        : m_key(L"Software\\Corvessa Software\\" + Wide(application) + L"\\Settings") {}

    // The key as the program names it.
    std::string Name() const {
        return "HKEY_CURRENT_USER\\" + QString::fromStdWString(m_key).toStdString() + "\\Location";
    }
    void Write(DWORD type, const std::string& bytes) const {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, L"Location", 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Type and bytes as stored.
    std::pair<DWORD, std::string> Read() const {
        DWORD type = REG_NONE;
        DWORD size = 4096;
        std::string bytes(size, '\0');
        if (RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), L"Location", RRF_RT_ANY | RRF_NOEXPAND,
                         &type, bytes.data(), &size) != ERROR_SUCCESS) {
            return {REG_NONE, "(none)"};
        }
        bytes.resize(size);
        return {type, bytes};
    }
    // UTF-16 text with its terminator, as the registry keeps REG_SZ.
    static std::string TextBytes(const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.c_str()),
                           (text.size() + 1) * sizeof(wchar_t));
    }

private:
    static std::wstring Wide(const std::string& text) { return QString::fromStdString(text).toStdWString(); }

    std::wstring m_key;
};

// An expandable value is the folder its %NAME% references name.
TEST_F(TauntAppProfileTest, StoredExpandableFolderIsExpanded) {
    const StoredRegistryValue stored(Name());
    const ScopedEnv games("JIBELOOM_TEST_GAMES", "C:\\Games");
    stored.Write(REG_EXPAND_SZ,
                 StoredRegistryValue::TextBytes(L"%JIBELOOM_TEST_GAMES%\\Vantelle %NO_SUCH_VAR%\\"));
    CTauntApp app(Name());
    const CSettledGameFolder settled = app.SettleGameFolder();
    // A reference to no variable stays as written, as Windows leaves it.
    EXPECT_EQ(settled.folder, "C:\\Games\\Vantelle %NO_SUCH_VAR%\\");
    EXPECT_TRUE(settled.notices.empty());
    EXPECT_EQ(app.FindGameFolder().source, CFoundGameFolder::Source::Setting);
}

// A stored folder that is not text, whatever wrote it, is told and left as it
// is: not shown as garbage, not replaced at the start, on closing the window
// or by Preferences.
TEST_F(TauntAppProfileTest, StoredFolderThatIsNotTextIsToldAndLeftAsItIs) {
    const StoredRegistryValue stored(Name());
    const struct {
        DWORD type;
        const char* name;
        std::string bytes;
    } cases[] = {
        {REG_BINARY, "REG_BINARY", StoredRegistryValue::TextBytes(L"C:\\Games\\Vantelle\\")},
        {REG_BINARY, "REG_BINARY", std::string("\x01\xff\x00\x7f\x80", 5)},
        {REG_NONE, "REG_NONE", StoredRegistryValue::TextBytes(L"C:\\Games\\Vantelle\\")},
        {REG_NONE, "REG_NONE", ""},
        {REG_DWORD, "REG_DWORD", std::string("\x2a\0\0\0", 4)},
        {REG_MULTI_SZ, "REG_MULTI_SZ", StoredRegistryValue::TextBytes(std::wstring(L"C:\\a\0", 5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored.Write(c.type, c.bytes);
        const std::string reason = std::string("it is of the type ") + c.name + ", not text";
        CTauntApp app(Name());
        const CSettledGameFolder settled = app.SettleGameFolder();
        EXPECT_EQ(settled.folder, "");  // nothing installed in the test's registry
        EXPECT_EQ(English(settled.notices),
                  std::vector<std::string>{"The game folder's setting " + stored.Name() +
                                           " is left as it is: " + reason +
                                           ". Jibeloom neither reads the game folder from it nor "
                                           "stores one in it."});
        EXPECT_EQ(app.GetProfileString("Settings", "Location"), "");
        EXPECT_FALSE(WriteWindowPlace(app, {{10, 20, 600, 400}, false}));
        EXPECT_EQ(English(app.StoreGameFolder("C:\\Games\\Other\\")),
                  "Jibeloom could not store the game folder in " + stored.Name() + ": " + reason +
                      "; it is used for this run only.");
        EXPECT_EQ(stored.Read(), std::make_pair(c.type, c.bytes));
    }
}
#endif

TEST_F(TauntAppProfileTest, FolderFoundThatCannotBeStoredIsToldAndUsedForTheRun) {
#ifdef _WIN32
    GTEST_SKIP() << "the setting is in the registry on Windows: no file stands in its way";
#endif
    namespace fs = std::filesystem;
    const std::string installed = m_wine.MakeFolder("Games/Vantelle");
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    // A file where the maker's folder of settings should be: nothing can be
    // written below it, whoever runs the test.
    const fs::path appFile = m_home.FileOf(Name());
    std::ofstream(appFile.parent_path()) << "";
    CTauntApp app(Name());
    const CSettledGameFolder settled = app.SettleGameFolder();
    EXPECT_EQ(settled.folder, installed + "/");
    EXPECT_EQ(
        English(settled.notices),
        std::vector<std::string>{"Jibeloom could not store the game folder in " + appFile.string() +
                                 ": it cannot be written; it is used for this run only."});
    fs::remove(appFile.parent_path());

    // Stored at the next start, and nothing to tell.
    CTauntApp next(Name());
    EXPECT_TRUE(next.SettleGameFolder().notices.empty());
    EXPECT_EQ(next.GetProfileString("Settings", "Location"), installed + "/");
}

TEST_F(TauntAppProfileTest, GivenFolderIsUsedForTheRunWithoutLookingUpOrStoring) {
    m_wine.MakeFolder("Games/Vantelle");
    // With a valid entry in the prefix, a lookup would give another folder than /given/ and would
    // store it.
    m_wine.WriteSystemReg(FakeWinePrefix::GameKey(kPlainKey, R"(C:\\Games\\Vantelle)"));
    CTauntApp app(Name(), "/given/");
    EXPECT_EQ(app.SettleGameFolder().folder, "/given/");
    EXPECT_FALSE(m_home.HasSetting());
}

}  // namespace
}  // namespace jibeloom
