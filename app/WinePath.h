#pragma once
// Maps a Windows path of a program running under Wine to the local path.

#include <optional>
#include <string>
#include <string_view>

namespace jibeloom {

// "C:\Games\Vantelle" in the prefix `prefix` becomes the local folder that
// <prefix>/dosdevices/c: leads to, followed by Games/Vantelle, each component
// found whatever its letter case on disk (the game's platform ignores it).
// "." and ".." are resolved first, as Windows does. Gives the existing
// folder's canonical path, without a trailing separator unless it is the
// root; nothing for paths without a drive letter, for drives the prefix does
// not map, and for folders that do not exist.
std::optional<std::string> MapWinePathToLocal(std::string_view prefix,
                                              std::string_view windowsPath);

}  // namespace jibeloom
