// The game's installation entry in the Windows registry, written with the
// system's own reg tool in the native and the 32-bit view, then looked up.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameInstall.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

// ClearKeys deletes this whole branch, so the entries under kKey and the empty parent keys go
// together.
constexpr wchar_t kRoot[] = L"HKLM\\SOFTWARE\\Quorlane Productions";
constexpr wchar_t kKey[] = L"HKLM\\SOFTWARE\\Quorlane Productions\\Vantelle\\1.0";
// Set in this process, where the lookup runs too, so a reference to it can be expanded there.
constexpr wchar_t kGamesVariable[] = L"JIBELOOM_TEST_GAMES";

enum class View { Native, Bits32 };

// Runs reg.exe with `arguments`, straight, so that no shell expands a %NAME%.
bool Reg(const std::wstring& arguments) {
    // CreateProcessW may write into the command line it is given, so it needs a buffer of its own
    // that can be changed.
    std::wstring line = L"reg.exe " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    // Waiting for the tool to end means its change to the registry is made before the test looks
    // anything up.
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so that an exit code that cannot be read does not pass for success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

// The view is named for the native case too, so that the tool's own bitness does not decide which
// one is used.
std::wstring ViewSwitch(View view) {
    return view == View::Bits32 ? L" /reg:32" : L" /reg:64";
}

// Needed for the space in the key's path, and for an empty value, which would otherwise be no
// argument at all. The text is not escaped: it must hold no quote and not end in a backslash.
std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

// Starts each test with no entry in either view and with kGamesVariable naming a scratch folder,
// and removes both the entries and the variable afterwards.
class GameInstallRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearKeys();
        // A trial write finds out whether the rights are there. Without them the test is skipped
        // before its body runs; with them the second ClearKeys takes the probe away again.
        if (!Reg(L"add " + Quoted(kKey) + L" /v Probe /d x /f" + ViewSwitch(View::Native))) {
            GTEST_SKIP() << "the machine-wide registry cannot be written here (administrator "
                            "rights are needed)";
        }
        ClearKeys();
        SetEnvironmentVariableW(kGamesVariable, m_games.path().c_str());
    }
    void TearDown() override {
        ClearKeys();
        // A null value deletes the variable.
        SetEnvironmentVariableW(kGamesVariable, nullptr);
    }

    static void ClearKeys() {
        for (View view : {View::Native, View::Bits32}) {
            // The result is ignored, since reg also fails when there is no key to delete.
            Reg(L"delete " + Quoted(kRoot) + L" /f" + ViewSwitch(view));
        }
    }

    // WorkingDirectory in one view, of type REG_SZ unless given.
    static void Write(View view, const std::wstring& value, const wchar_t* type = L"REG_SZ") {
        // With /f an existing value is replaced without a question, its type included, so a test
        // can write one entry after another. A failed assertion leaves only this function, not the
        // test that called it.
        ASSERT_TRUE(Reg(L"add " + Quoted(kKey) + L" /v WorkingDirectory /t " + type + L" /d " +
                        Quoted(value) + L" /f" + ViewSwitch(view)));
    }

    // A folder inside the scratch games folder, made, as a wide path.
    std::wstring MakeFolder(const std::wstring& name) const {
        const fs::path folder = m_games.path() / name;
        fs::create_directories(folder);
        return folder.wstring();
    }
    static std::string Utf8(const std::wstring& path) {
        // u8string gives char8_t, so the bytes are copied into the plain string that the lookup's
        // result is compared with.
        const std::u8string text = fs::path(path).u8string();
        return {text.begin(), text.end()};
    }

    test::TempDir m_games;
};

TEST_F(GameInstallRegistryTest, FindsTheEntryInEitherView) {
    const std::wstring folder = MakeFolder(L"Vantelle \u00c9dition");
    for (View view : {View::Bits32, View::Native}) {
        SCOPED_TRACE(view == View::Bits32 ? "32-bit view" : "native view");
        // Without this the entry from the round before would still be there and could answer for
        // the view being tested.
        ClearKeys();
        Write(view, folder);
        EXPECT_EQ(FindGameInstallFolder(), Utf8(folder));
    }
}

TEST_F(GameInstallRegistryTest, PrefersThe32BitViewAndFallsBackToTheNativeOne) {
    const std::wstring folder32 = MakeFolder(L"Vantelle32");
    const std::wstring folder64 = MakeFolder(L"Vantelle64");
    Write(View::Native, folder64);
    Write(View::Bits32, folder32);
    EXPECT_EQ(FindGameInstallFolder(), Utf8(folder32));

    // A 32-bit entry that names no folder does not hide the other one.
    const struct {
        const char* what;
        std::wstring value;
        const wchar_t* type;
    } cases[] = {
        {"empty", L"", L"REG_SZ"},
        {"a folder that is not there", m_games.path().wstring() + L"\\Gone", L"REG_SZ"},
        {"a file, not a folder", m_games.path().wstring() + L"\\file", L"REG_SZ"},
        {"a reference left as it is in plain text", L"%JIBELOOM_TEST_GAMES%\\Vantelle32",
         L"REG_SZ"},
        {"a reference to a variable that is not set", L"%JIBELOOM_NO_SUCH%\\Vantelle32",
         L"REG_EXPAND_SZ"},
    };
    { std::ofstream(m_games.path() / "file") << "x"; }
    // The native entry stays in place throughout, so each unusable 32-bit value must lead to
    // folder64. Vantelle32 does exist: if the plain-text reference were expanded, the lookup would
    // give folder32 and the case would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(View::Bits32, c.value, c.type);
        EXPECT_EQ(FindGameInstallFolder(), Utf8(folder64));
    }
}

// Both views' entries, the 32-bit one first, each with its view; one folder
// named in both is one installation.
TEST_F(GameInstallRegistryTest, ListsTheEntriesOfBothViewsWithTheirView) {
    const std::wstring folder32 = MakeFolder(L"Vantelle32");
    const std::wstring folder64 = MakeFolder(L"Vantelle64");
    const auto registry = [](int bits) {
        CGameInstallSource source;
        source.kind = CGameInstallSource::Kind::Registry;
        source.registryBits = bits;
        return source;
    };
    Write(View::Native, folder64);
    EXPECT_EQ(FindGameInstalls(), (std::vector<CGameInstall>{{Utf8(folder64), registry(64)}}));
    Write(View::Bits32, folder32);
    EXPECT_EQ(FindGameInstalls(), (std::vector<CGameInstall>{{Utf8(folder32), registry(32)},
                                                             {Utf8(folder64), registry(64)}}));
    Write(View::Native, folder32);
    EXPECT_EQ(FindGameInstalls(), (std::vector<CGameInstall>{{Utf8(folder32), registry(32)}}));
}

TEST_F(GameInstallRegistryTest, ExpandsTheReferencesOfAnExpandableValue) {
    const std::wstring folder = MakeFolder(L"Vantelle");
    // The same kind of reference as in the plain-text case above, but REG_EXPAND_SZ makes it one
    // to expand.
    Write(View::Bits32, L"%JIBELOOM_TEST_GAMES%\\Vantelle", L"REG_EXPAND_SZ");
    EXPECT_EQ(FindGameInstallFolder(), Utf8(folder));
}

// Paths inside the game folder are formed by concatenation, which only the
// plain spelling takes safely; a device path without a drive folder is none.
TEST_F(GameInstallRegistryTest, GivesADevicePathPlainAndPassesOverOneWithoutAFolder) {
    const std::wstring folder32 = MakeFolder(L"Vantelle32");
    const std::wstring folder64 = MakeFolder(L"Vantelle64");
    for (const wchar_t* device : {LR"(\\?\)", LR"(\\.\)"}) {
        SCOPED_TRACE(Utf8(device));
        Write(View::Bits32, device + folder32);
        EXPECT_EQ(FindGameInstallFolder(), Utf8(folder32));
    }
    Write(View::Native, folder64);
    for (const std::wstring& device :
         {LR"(\\?\GLOBALROOT\??\)" + folder32, std::wstring(LR"(\\.\PIPE\jibeloom)")}) {
        SCOPED_TRACE(Utf8(device));
        Write(View::Bits32, device);
        EXPECT_EQ(FindGameInstallFolder(), Utf8(folder64));
    }
}

TEST_F(GameInstallRegistryTest, GivesNothingWithoutAUsableEntryAndWritesNothing) {
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);  // no key at all
    // The lookup opened the key only to read: it made none.
    for (View view : {View::Native, View::Bits32}) {
        // reg query fails for a key that does not exist.
        EXPECT_FALSE(Reg(L"query " + Quoted(kKey) + ViewSwitch(view)));
    }

    // The folder is really there, so it is the entry that makes the next lookups come back empty.
    MakeFolder(L"Vantelle");
    const std::wstring folder = m_games.path().wstring() + L"\\Vantelle";
    ASSERT_TRUE(Reg(L"add " + Quoted(kKey) + L" /v Version /d 1.0 /f" + ViewSwitch(View::Bits32)));
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);  // a key without the value
    // Goes into the native view while the 32-bit key still has only its Version, so neither view
    // offers a text.
    ASSERT_TRUE(Reg(L"add " + Quoted(kKey) + L" /v WorkingDirectory /t REG_DWORD /d 1 /f" +
                    ViewSwitch(View::Native)));
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);  // a value that is no text
    // Now the 32-bit view has a text but no folder behind it, and the fallback meets the number in
    // the native view.
    Write(View::Bits32, folder + L"\\Patch");
    EXPECT_EQ(FindGameInstallFolder(), std::nullopt);  // a folder that is not there
}

TEST_F(GameInstallRegistryTest, NeedsOnlyTheRightToRead) {
    const std::wstring folder = MakeFolder(L"Vantelle");
    Write(View::Bits32, folder);
    // Everyone may read the key, nobody may change it: as for a player
    // without administrator rights.
    HKEY key = nullptr;
    // WRITE_DAC is the right needed to replace the key's access list, and the flag picks the
    // 32-bit view, where Write put the entry.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorlane Productions\\Vantelle\\1.0", 0,
                            WRITE_DAC | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // One entry grants everyone read access; the P keeps out entries inherited from the parent
    // key, which could grant more.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    const LSTATUS set = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly);
    // The conversion allocated the descriptor and leaves it to the caller to free. Both releases
    // come before the check of `set`, so a failure there leaks nothing.
    LocalFree(readOnly);
    RegCloseKey(key);
    ASSERT_EQ(set, ERROR_SUCCESS);

    // Tries to open the key for writing, to learn whether the new access list is really enforced
    // for this process.
    HKEY writable = nullptr;
    const LSTATUS write =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorlane Productions\\Vantelle\\1.0", 0,
                      KEY_SET_VALUE | KEY_WOW64_32KEY, &writable);
    if (write == ERROR_SUCCESS) {
        RegCloseKey(writable);
    }
    EXPECT_EQ(FindGameInstallFolder(), Utf8(folder));
    // The lookup has been checked by now either way; the skip only says that it was not shown to
    // work without write access.
    if (write == ERROR_SUCCESS) {
        GTEST_SKIP() << "this registry does not enforce a key's access list: the entry was "
                        "found, but not under a read-only one";
    }
}

}  // namespace
}  // namespace jibeloom
