#include "app/WinePath.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/FsPath.h"
#include "config/GamePath.h"

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWindowsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no folder instead of
    // throwing.
    return fs::is_directory(ToFsPath(path), ec);
}

}  // namespace

std::optional<std::string> MapWinePathToLocal(std::string_view prefix,
                                              std::string_view windowsPath) {
    // Long-path form "\\?\C:\..." names the same place.
    if (windowsPath.size() >= 4 && IsWindowsSeparator(windowsPath[0]) &&
        IsWindowsSeparator(windowsPath[1]) && (windowsPath[2] == '?' || windowsPath[2] == '.') &&
        IsWindowsSeparator(windowsPath[3])) {
        // What remains must still begin with a drive, so "\\?\UNC\..." is turned down by the next
        // check.
        windowsPath.remove_prefix(4);
    }
    // Only absolute drive paths: "C:" alone, or "C:" and a separator.
    if (prefix.empty() || windowsPath.size() < 2 || !IsAsciiLetter(windowsPath[0]) ||
        windowsPath[1] != ':' || (windowsPath.size() > 2 && !IsWindowsSeparator(windowsPath[2]))) {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    size_t start = 2;
    // Runs one past the last character so that the final component is closed too: "C:\a\..\B\"
    // leaves just "B", and "C:" leaves an empty list, meaning the drive's root.
    for (size_t i = 2; i <= windowsPath.size(); ++i) {
        if (i == windowsPath.size() || IsWindowsSeparator(windowsPath[i])) {
            const std::string_view part = windowsPath.substr(start, i - start);
            if (part == "..") {
                if (!parts.empty()) {
                    // With nothing left to remove, ".." stays at the drive's root.
                    parts.pop_back();
                }
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = i + 1;
        }
    }

    // Setting bit 0x20 makes an ASCII letter small, 'C' (0x43) becoming 'c' (0x63); the check
    // above has ensured it is a letter.
    const char drive[] = {static_cast<char>(windowsPath[0] | 0x20), ':', '\0'};
    std::optional<std::string> local =
        FindInFolderNoCase(JoinGamePath(prefix, "dosdevices"), drive);
    if (!local || !IsFolder(*local)) {
        return std::nullopt;
    }
    for (const std::string_view part : parts) {
        local = FindInFolderNoCase(*local, part);
        if (!local || !IsFolder(*local)) {
            return std::nullopt;
        }
    }
    std::error_code ec;
    // Resolves symbolic links, including one at the drive entry, and can still fail if a folder
    // has vanished since the walk.
    const fs::path canonical = fs::canonical(ToFsPath(*local), ec);
    if (ec) {
        return std::nullopt;
    }
    return FromFsPath(canonical);
}

}  // namespace jibeloom
