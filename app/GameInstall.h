#pragma once
// The game's installation entry: where its installer says the game lives.

#include <optional>
#include <string>

namespace jibeloom {

// The game's installation folder as a local path, or nothing when there is no
// usable entry. On Windows the machine-wide registry entry, read-only and in
// the 32-bit view (the game is a 32-bit program). Elsewhere the same entry in
// the Wine prefix of WINEPREFIX, else ~/.wine.
std::optional<std::string> FindGameInstallFolder();

// The entry in one Wine prefix: the value of system.reg under the plain and
// the Wow6432Node key, mapped to a local folder through the prefix's
// dosdevices. The 32-bit view of a 64-bit prefix is preferred; an entry that
// cannot be mapped counts as none.
std::optional<std::string> FindGameInstallFolderInWinePrefix(const std::string& prefix);

}  // namespace jibeloom
