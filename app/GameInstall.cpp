#include "app/GameInstall.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/WinePath.h"
#include "app/WineRegistry.h"
#include "config/GamePath.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace jibeloom {

namespace {

constexpr char kGameKey[] = "Software\\Quorlane Productions\\Vantelle\\1.0";
constexpr char kGameKey32[] = "Software\\Wow6432Node\\Quorlane Productions\\Vantelle\\1.0";
constexpr char kWorkingDirectory[] = "WorkingDirectory";

}  // namespace

std::optional<std::string> FindGameInstallFolderInWinePrefix(const std::string& prefix) {
    if (prefix.empty()) {
        return std::nullopt;
    }
    // Only a regular file: opening a pipe in its place would block the start-up.
    const std::filesystem::path registry = ToFsPath(JoinGamePath(prefix, "system.reg"));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(registry, ec)) {
        return std::nullopt;
    }
    std::ifstream file(registry, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::vector<std::optional<std::string>> values =
        ReadWineRegistryStrings(file, {kGameKey32, kGameKey}, kWorkingDirectory);
    for (const std::optional<std::string>& value : values) {
        if (value && !value->empty()) {
            if (std::optional<std::string> local = MapWinePathToLocal(prefix, *value)) {
                return local;
            }
        }
    }
    return std::nullopt;
}

#ifdef _WIN32

namespace {

// Closes the key on every way out.
struct KeyGuard {
    HKEY key = nullptr;
    ~KeyGuard() {
        if (key != nullptr) {
            RegCloseKey(key);
        }
    }
};

}  // namespace

std::optional<std::string> FindGameInstallFolder() {
    KeyGuard guard;
    // Read-only, so that players without administrator rights find the game;
    // the 32-bit view, where the 32-bit installer wrote it.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorlane Productions\\Vantelle\\1.0", 0,
                      KEY_READ | KEY_WOW64_32KEY, &guard.key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Values of any length: ask for the size, then read; again if it grew.
    std::wstring text;
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegQueryValueExW(guard.key, L"WorkingDirectory", nullptr, &type, nullptr, &bytes) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        // One unit more than asked for, so the text ends even when the stored
        // value lacks its terminator.
        text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        const LSTATUS rc = RegQueryValueExW(guard.key, L"WorkingDirectory", nullptr, &type,
                                            reinterpret_cast<BYTE*>(text.data()), &bytes);
        if (rc == ERROR_MORE_DATA) {
            continue;
        }
        if (rc != ERROR_SUCCESS) {
            return std::nullopt;
        }
        text.resize(std::min<size_t>(text.find(L'\0'), bytes / sizeof(wchar_t)));
        if (text.empty()) {
            return std::nullopt;
        }
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            size, nullptr, nullptr);
        return utf8;
    }
    return std::nullopt;
}

#else

std::optional<std::string> FindGameInstallFolder() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        return FindGameInstallFolderInWinePrefix(prefix);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return FindGameInstallFolderInWinePrefix(JoinGamePath(home, ".wine"));
    }
    return std::nullopt;
}

#endif

}  // namespace jibeloom
