#pragma once
// The game's installation entry: where its installer says the game lives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Message.h"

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

// The Wine front end whose home a prefix was found in.
enum class WineFrontEnd {
    WinePrefixVariable,  // the prefix WINEPREFIX names
    Wine,                // ~/.wine
    Bottles,
    BottlesFlatpak,
    Lutris,
    PlayOnLinux,
    Heroic,
    SteamProton,
};

// Where an installation entry was found.
struct CGameInstallSource {
    enum class Kind { Registry, WinePrefix };
    Kind kind = Kind::Registry;
    int registryBits = 0;  // Registry: the view read, 32 or 64
    std::string prefix;    // WinePrefix: the prefix's folder
    WineFrontEnd frontEnd = WineFrontEnd::Wine;

    bool operator==(const CGameInstallSource& other) const = default;
};

struct CGameInstall {
    std::string folder;  // as FindGameInstallFolder gives it
    CGameInstallSource source;

    bool operator==(const CGameInstall& other) const = default;
};

// Every usable installation entry, in the order in which FindGameInstallFolder
// tries them (so its folder is the first one's), each with where it was found;
// a folder found a second time (both registry views, two prefixes mapping to
// one folder) is listed once, where it was found first.
std::vector<CGameInstall> FindGameInstalls();

// Where `install` was found, for the user: the registry and its view, or the
// Wine prefix and its front end.
CMessage GameInstallSourceMessage(const CGameInstallSource& source);

// The entry in one Wine prefix: the value of system.reg under the plain and
// the Wow6432Node key, mapped to a local folder through the prefix's
// dosdevices. The 32-bit view of a 64-bit prefix is preferred; an entry that
// cannot be mapped counts as none, and so does a system.reg that is no regular
// file or larger than kMaxSystemRegBytes.
std::optional<std::string> FindGameInstallFolderInWinePrefix(const std::string& prefix);

}  // namespace jibeloom
