// The plain spelling of a Windows game folder: pure text, so the table runs on
// every system.
#include "app/GameFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace jibeloom {
namespace {

TEST(PlainWindowsFolder, DeviceFormsOfADriveOrShareFolderBecomePlain) {
    const struct {
        const char* folder;
        const char* plain;
    } cases[] = {
        {R"(C:\Games\Vantelle)", R"(C:\Games\Vantelle)"},
        {R"(\\server\share\Vantelle\)", R"(\\server\share\Vantelle\)"},
        {"/home/me/Vantelle/", "/home/me/Vantelle/"},
        {"", ""},
        {R"(\\?\C:\Games\Vantelle)", R"(C:\Games\Vantelle)"},
        {R"(\\?\d:\Games\Vantelle\)", R"(d:\Games\Vantelle\)"},
        {R"(\\.\C:\Games\Vantelle)", R"(C:\Games\Vantelle)"},
        {"//?/C:/Games/Vantelle", "C:/Games/Vantelle"},
        // The drive alone is its root, not its current folder ("C:").
        {R"(\\?\C:)", R"(C:\)"},
        {R"(\\?\C:\)", R"(C:\)"},
        {R"(\\.\Z:)", R"(Z:\)"},
        {R"(\\?\UNC\server\share\Vantelle)", R"(\\server\share\Vantelle)"},
        {R"(\\?\unc\server\share)", R"(\\server\share)"},
        {R"(\\.\UNC\server\share\)", R"(\\server\share\)"},
        // Parsed as Windows parses any plain path, so the same folder.
        {R"(\\.\C:\Games\..\Vantelle)", R"(C:\Games\..\Vantelle)"},
        // Not the device forms: left for Windows to make of them what it does.
        {R"(\\?x\C:\Games)", R"(\\?x\C:\Games)"},
        {R"(\??\C:\Games)", R"(\??\C:\Games)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(PlainWindowsFolder(c.folder), std::optional<std::string>(c.plain));
    }
}

TEST(PlainWindowsFolder, RefusesDevicePathsThatNameNoDriveOrShareFolder) {
    for (const char* folder : {
             R"(\\.\PIPE\jibeloom)",
             R"(\\?\GLOBALROOT\Device\HarddiskVolume1\Games)",
             R"(\\?\Volume{01234567-89ab-cdef-0123-456789abcdef}\)",
             R"(\\.\PhysicalDrive0)",
             R"(\\.\COM1)",
             R"(\\?\)",
             R"(\\.)",
             R"(\\?\C:Games)",
             R"(\\?\UNC\server)",
             R"(\\?\UNC\server\)",
             R"(\\?\UNC\)",
             R"(\\?\UNC\\share)",
             // Names that "\\?\" takes literally and the plain spelling would not.
             R"(\\?\C:\Games\..\Vantelle)",
             R"(\\?\C:\Games\.\Vantelle)",
             R"(\\?\C:\Vantelle.)",
             R"(\\?\C:\Vantelle \)",
             R"(\\?\C:\Games/Vantelle)",
             R"(\\?\C:\Games\\Vantelle)",
             R"(\\?\UNC\server\share\..)",
         }) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(PlainWindowsFolder(folder), std::nullopt);
    }
}

TEST(PlainGameFolder, AppliesWindowsRulesOnlyOnWindows) {
    const std::string device = R"(\\?\C:\Games\Vantelle)";
#ifdef _WIN32
    EXPECT_EQ(PlainGameFolder(device), std::optional<std::string>(R"(C:\Games\Vantelle)"));
    EXPECT_EQ(PlainGameFolder(R"(\\.\PIPE\x)"), std::nullopt);
#else
    // A backslash is a letter of a name here.
    EXPECT_EQ(PlainGameFolder(device), device);
    EXPECT_EQ(PlainGameFolder(R"(\\.\PIPE\x)"), std::optional<std::string>(R"(\\.\PIPE\x)"));
#endif
}

}  // namespace
}  // namespace jibeloom
