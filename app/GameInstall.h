#pragma once
// The game's installation entry: where its installer says the game lives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace jibeloom {

// Bounds of the search through Wine prefixes: at most this many prefixes are
// looked at, and a system.reg larger than this is not read.
inline constexpr size_t kMaxWinePrefixes = 256;
inline constexpr std::uintmax_t kMaxSystemRegBytes = std::uintmax_t{64} << 20;

// The game's installation folder as a local path, or nothing when there is no
// usable entry. On Windows the machine-wide registry entry, opened read-only:
// the 32-bit view first (the game is a 32-bit program), then the native one; a
// REG_EXPAND_SZ value has its %NAME% references expanded, a device path is
// given in its plain spelling (PlainGameFolder), and a value that names no
// existing folder, or a device path that names no folder on a drive or a
// share, counts as none. Elsewhere the same entry in
// a Wine prefix: only the one of WINEPREFIX when that is set; otherwise
// ~/.wine, then the prefixes that Wine front ends keep in their usual homes
// (Bottles, also as Flatpak; ~/Games of Lutris; PlayOnLinux; Heroic; Steam's
// Proton), in that order. The first home that holds a usable entry wins;
// within a home, the prefix whose system.reg was changed last. Folders that
// cannot be read and links that lead nowhere are passed over.
std::optional<std::string> FindGameInstallFolder();

// The entry in one Wine prefix: the value of system.reg under the plain and
// the Wow6432Node key, mapped to a local folder through the prefix's
// dosdevices. The 32-bit view of a 64-bit prefix is preferred; an entry that
// cannot be mapped counts as none, and so does a system.reg that is no regular
// file or larger than kMaxSystemRegBytes.
std::optional<std::string> FindGameInstallFolderInWinePrefix(const std::string& prefix);

}  // namespace jibeloom
