#include "app/GameFolder.h"

#include "base/AsciiCase.h"
#include "config/GamePath.h"
#include "config/ShownName.h"

namespace jibeloom {

namespace {

bool IsWindowsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Windows takes the names after "\\?\" literally: "..", "." and a name ending
// in a dot or a blank are names there, '/' is no separator, and an empty name
// is none. The plain spelling would read each of them otherwise.
bool NamesReadAlike(std::string_view names) {
    std::size_t start = 0;
    while (start < names.size()) {
        std::size_t end = names.find('\\', start);
        if (end == std::string_view::npos) {
            end = names.size();
        }
        const std::string_view name = names.substr(start, end - start);
        if (name.empty() || name == "." || name == ".." || name.back() == '.' ||
            name.back() == ' ' || name.find('/') != std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string WithTrailingSeparator(std::string folder) {
    // Empty input becomes a lone separator; testing it first keeps back() valid.
    if (folder.empty() || !IsPathSeparator(folder.back())) {
#ifdef _WIN32
        folder += '\\';
#else
        folder += '/';
#endif
    }
    return folder;
}

bool HoldsGameFiles(const std::string& folder) {
    return !folder.empty() && (FindInFolderNoCase(folder, kGameConfigName).has_value() ||
                               FindInFolderNoCase(folder, kGameArchiveName).has_value());
}

std::optional<std::string> PlainWindowsFolder(std::string_view folder) {
    // "\\?\" and "\\.\" (either slash), or the bare "\\?" and "\\." of the device root.
    const bool device = folder.size() >= 3 && IsWindowsSeparator(folder[0]) &&
                        IsWindowsSeparator(folder[1]) && (folder[2] == '?' || folder[2] == '.') &&
                        (folder.size() == 3 || IsWindowsSeparator(folder[3]));
    if (!device) {
        return std::string(folder);
    }
    // Only this exact spelling is passed on without being parsed.
    const bool literal = folder.substr(0, 4) == "\\\\?\\";
    const std::string_view rest = folder.size() > 4 ? folder.substr(4) : std::string_view();
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':' &&
        (rest.size() == 2 || IsWindowsSeparator(rest[2]))) {
        // "C:" alone would be the drive's current folder, not its root.
        if (rest.size() <= 3) {
            return std::string(rest.substr(0, 2)) + '\\';
        }
        if (literal && !NamesReadAlike(rest.substr(3))) {
            return std::nullopt;
        }
        return std::string(rest);
    }
    if (rest.size() > 4 && EqualsNoCase(rest.substr(0, 3), "UNC") && IsWindowsSeparator(rest[3])) {
        const std::string_view share = rest.substr(4);
        // A server and a share, at least: "\\server" alone is no folder.
        const std::size_t split = share.find_first_of("\\/");
        if (split == 0 || split == std::string_view::npos || split + 1 >= share.size() ||
            IsWindowsSeparator(share[split + 1])) {
            return std::nullopt;
        }
        if (literal && !NamesReadAlike(share)) {
            return std::nullopt;
        }
        return "\\\\" + std::string(share);
    }
    return std::nullopt;
}

std::optional<std::string> PlainGameFolder(std::string folder) {
#ifdef _WIN32
    return PlainWindowsFolder(folder);
#else
    return folder;
#endif
}

CMessage DeviceFolderMessage(const std::string& folder) {
    return MakeMessage(MessageId::DeviceFolder, ShownName(folder));
}

}  // namespace jibeloom
