#pragma once
// Jibeloom's own folder for what must outlive a run that ends badly: the
// journal of an in-place rewrite, the window's unsaved taunts. Not the game
// folder, and not the settings file, which a player may edit or share.

#include <optional>
#include <string>

namespace jibeloom {

// The folder for `applicationName`'s state (UTF-8, no separator at the end):
// on Linux "$XDG_DATA_HOME/Corvessa Software/<name>" (~/.local/share when
// unset), on Windows "%LOCALAPPDATA%\Corvessa Software\<name>". Nothing when
// the system names no such place.
std::optional<std::string> StateFolderPath(const std::string& applicationName);

// StateFolderPath, made when missing (readable by the user alone); nothing
// when it cannot be made.
std::optional<std::string> EnsureStateFolder(const std::string& applicationName);

}  // namespace jibeloom
