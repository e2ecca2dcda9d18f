/*
 * Joins folder and file names, finds a folder's entry whatever its letter case, and turns system
 * errors into reasons for messages. A look-up first asks for the exact spelling and lists the
 * folder only where that does not settle the answer; the path-only form drops the error. Reasons
 * are chosen by std::error_code, so an errno value is wrapped into one first.
 */
#include "config/GamePath.h"

#include "base/AsciiCase.h"
#include "base/FsPath.h"

#include <filesystem>
#include <system_error>

namespace jibeloom {

namespace fs = std::filesystem;

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

std::string JoinGamePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !IsPathSeparator(path.back())) {
#ifdef _WIN32
        path += '\\';
#else
        path += '/';
#endif
    }
    path += name;
    return path;
}

std::optional<std::string> FindInFolderNoCase(std::string_view folder, std::string_view name) {
    return LookUpInFolderNoCase(folder, name).path;
}

CFolderLookup LookUpInFolderNoCase(std::string_view folder, std::string_view name) {
    CFolderLookup result;
    // An empty folder would leave the bare name, which the system resolves against the current
    // directory.
    if (folder.empty() || name.empty()) {
        return result;
    }
    std::error_code ec;
    const std::string exact = JoinGamePath(folder, name);
    const bool exists = fs::exists(ToFsPath(exact), ec);
#ifndef _WIN32
    if (exists) {
        result.path = exact;
        return result;
    }
#else
    // Windows finds the name in any letter case: the spelling on disk, which
    // messages show, comes from the listing below.
#endif
    // Not there is an answer; anything else only says the name could not be looked up.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        result.error = ec;
    }
    std::optional<std::string> best;
    fs::directory_iterator it(ToFsPath(folder), ec);
    if (ec) {
        if (exists) {
            result.path = exact;  // a folder that may be passed through but not listed
            return result;
        }
        // An error from the exact look-up is kept over this one, and a folder that does not exist
        // simply holds no such entry.
        if (!result.error && ec != std::errc::no_such_file_or_directory) {
            result.error = ec;
        }
        return result;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string entry = FromFsPath(it->path().filename());
        // Listing order is unspecified, so the smallest name in byte order is kept: of
        // "Autoexec.cfg" and "AUTOEXEC.CFG" the second wins, as 'U' sorts before 'u'.
        if (EqualsNoCase(entry, name) && (!best || entry < *best)) {
            best = entry;
        }
    }
    if (!best) {
        // Reached with `exists` set only on Windows, when the system found the name but no listed
        // entry matched it.
        if (exists) {
            result.path = exact;
        }
        return result;
    }
    // A match outweighs an earlier failure on the exact name, so a result with a path carries no
    // error.
    result.error.clear();
    result.path = JoinGamePath(folder, *best);
    return result;
}

CMessage FileErrorReason(std::error_code error) {
    if (error == std::errc::no_space_on_device) {
        return MakeMessage(MessageId::ReasonDiskFull);
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return MakeMessage(MessageId::ReasonPermissionDenied);
    }
    if (error == std::errc::read_only_file_system) {
        return MakeMessage(MessageId::ReasonReadOnlyFileSystem);
    }
    if (error == std::errc::no_such_file_or_directory) {
        return MakeMessage(MessageId::ReasonNoSuchFile);
    }
    if (error == std::errc::filename_too_long) {
        return MakeMessage(MessageId::ReasonPathTooLong);
    }
    if (error == std::errc::too_many_symbolic_link_levels) {
        return MakeMessage(MessageId::ReasonSymlinkLoop);
    }
    if (error == std::errc::not_a_directory) {
        return MakeMessage(MessageId::ReasonNotAFolder);
    }
    std::string text = error.message();
    // Lowers only an ASCII capital, so "Input/output error" becomes "input/output error" and text
    // in other scripts stays whole.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return MakeMessage(MessageId::ReasonSystem, std::move(text));
}

CMessage FileErrorReason(int errnoValue) {
    return FileErrorReason(std::error_code(errnoValue, std::generic_category()));
}

}  // namespace jibeloom
