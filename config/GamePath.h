#pragma once
// Paths inside the game folder. The game comes from a platform whose file
// names ignore letter case, so its files are looked up the same way here.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Message.h"

namespace jibeloom {

// The two files that make a folder the game's: the taunt reader and the
// archive catalogue look for them, in any letter case.
inline constexpr char kGameConfigName[] = "autoexec.cfg";
inline constexpr char kGameArchiveName[] = "Vantelle2.rez";

// True for the separators of the platform we run on ('/' everywhere, and '\\' on Windows).
bool IsPathSeparator(char c);

// folder + name, with one separator inserted when the folder lacks one.
// An empty folder gives the bare name.
std::string JoinGamePath(std::string_view folder, std::string_view name);

// Finds `name` directly inside `folder`, whatever its letter case on disk.
// An exact match wins; otherwise the first case-insensitive match in byte
// order of the names, so the choice is stable. Gives the full path of the file
// found, or nothing when the folder is empty, unreadable or holds no such entry.
std::optional<std::string> FindInFolderNoCase(std::string_view folder, std::string_view name);

// What LookUpInFolderNoCase gives.
struct CFolderLookup {
    std::optional<std::string> path;  // as FindInFolderNoCase gives it
    // Without a path: empty when the folder holds no such entry, else what
    // kept the look-up from telling (a folder we may not read, a path too
    // long, a loop of symbolic links).
    std::error_code error;
};

// As FindInFolderNoCase, and why nothing was found.
CFolderLookup LookUpInFolderNoCase(std::string_view folder, std::string_view name);

// Why a file could not be reached, read or written, as a reason for a
// message: "permission was denied", "the disk is full"; an error we have no
// words for in the system's own.
CMessage FileErrorReason(std::error_code error);
CMessage FileErrorReason(int errnoValue);

}  // namespace jibeloom
