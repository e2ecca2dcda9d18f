#include "app/GameInstall.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GameFolder.h"
#include "app/WinePath.h"
#include "app/WineRegistry.h"
#include "base/FsPath.h"
#include "config/GamePath.h"
#include "config/ShownName.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string_view>
#include <utility>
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
    // A registry far beyond any real one is damage; it is not worth the wait.
    if (!std::filesystem::is_regular_file(registry, ec) ||
        std::filesystem::file_size(registry, ec) > kMaxSystemRegBytes || ec) {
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

CMessage GameInstallSourceMessage(const CGameInstallSource& source) {
    if (source.kind == CGameInstallSource::Kind::Registry) {
        return MakeMessage(MessageId::InstallInRegistry, source.registryBits);
    }
    // The front ends' own names, which no language translates.
    const char* frontEnd = "Wine";
    switch (source.frontEnd) {
        case WineFrontEnd::WinePrefixVariable:
            frontEnd = "WINEPREFIX";
            break;
        case WineFrontEnd::Wine:
            break;
        case WineFrontEnd::Bottles:
            frontEnd = "Bottles";
            break;
        case WineFrontEnd::BottlesFlatpak:
            frontEnd = "Bottles, Flatpak";
            break;
        case WineFrontEnd::Lutris:
            frontEnd = "Lutris";
            break;
        case WineFrontEnd::PlayOnLinux:
            frontEnd = "PlayOnLinux";
            break;
        case WineFrontEnd::Heroic:
            frontEnd = "Heroic";
            break;
        case WineFrontEnd::SteamProton:
            frontEnd = "Steam, Proton";
            break;
    }
    return MakeMessage(MessageId::InstallInWinePrefix, ShownName(source.prefix), frontEnd);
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

// A text value of the registry, as stored.
struct RegistryText {
    std::wstring text;
    bool expandable;  // REG_EXPAND_SZ: holds %NAME% references
};

// The WorkingDirectory text of the game's key in one view of the registry;
// nothing when the key or the value is missing or the value is not text.
std::optional<RegistryText> ReadWorkingDirectory(REGSAM view) {
    DWORD type = REG_NONE;
    KeyGuard guard;
    // Read-only, so that players without administrator rights find the game.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorlane Productions\\Vantelle\\1.0", 0,
                      KEY_QUERY_VALUE | view, &guard.key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Values of any length: ask for the size, then read; again if it grew.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        if (RegQueryValueExW(guard.key, L"WorkingDirectory", nullptr, &type, nullptr, &bytes) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        // One unit more than asked for, so the text ends even when the stored
        // value lacks its terminator.
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        const LSTATUS rc = RegQueryValueExW(guard.key, L"WorkingDirectory", nullptr, &type,
                                            reinterpret_cast<BYTE*>(text.data()), &bytes);
        if (rc == ERROR_MORE_DATA) {
            continue;
        }
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        text.resize(std::min<size_t>(text.find(L'\0'), bytes / sizeof(wchar_t)));
        return RegistryText{std::move(text), type == REG_EXPAND_SZ};
    }
    return std::nullopt;
}

// The %NAME% references of a REG_EXPAND_SZ value, replaced from the environment.
std::optional<std::wstring> ExpandEnvironment(const std::wstring& text) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        if (size == 0) {
            return std::nullopt;
        }
        std::wstring expanded(size, L'\0');
        const DWORD used = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
        if (used == 0) {
            return std::nullopt;
        }
        if (used <= size) {  // a variable may have grown between the calls
            expanded.resize(used - 1);
            return expanded;
        }
    }
    return std::nullopt;
}

// Nothing for text that is not valid UTF-16: no file could be named by its UTF-8.
std::optional<std::string> ToUtf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                            static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace

namespace {

// The entries of both views, the 32-bit one first, where the game's 32-bit
// installer wrote it, then the native one; an entry whose folder is not there
// counts as none. Stops after the first unless `all`.
std::vector<CGameInstall> ReadInstalls(bool all) {
    std::vector<CGameInstall> installs;
    for (const auto& [view, bits] : {std::pair{REGSAM{KEY_WOW64_32KEY}, 32},
                                     std::pair{REGSAM{KEY_WOW64_64KEY}, 64}}) {
        std::optional<std::wstring> folder;
        if (std::optional<RegistryText> value = ReadWorkingDirectory(view)) {
            folder = value->expandable ? ExpandEnvironment(value->text) : std::move(value->text);
        }
        if (!folder || folder->empty()) {
            continue;
        }
        // A device path is taken in its plain spelling, or not at all.
        std::optional<std::string> utf8 = ToUtf8(*folder);
        if (utf8) {
            utf8 = PlainGameFolder(std::move(*utf8));
        }
        std::error_code ec;
        if (!utf8 || !std::filesystem::is_directory(ToFsPath(*utf8), ec)) {
            continue;
        }
        // A 32-bit Windows, or a key the system does not redirect, shows one entry twice.
        if (std::none_of(installs.begin(), installs.end(),
                         [&](const CGameInstall& known) { return known.folder == *utf8; })) {
            CGameInstallSource source;
            source.kind = CGameInstallSource::Kind::Registry;
            source.registryBits = bits;
            installs.push_back({std::move(*utf8), std::move(source)});
        }
        if (!all) {
            break;
        }
    }
    return installs;
}

}  // namespace

std::optional<std::string> FindGameInstallFolder() {
    std::vector<CGameInstall> installs = ReadInstalls(false);
    if (installs.empty()) {
        return std::nullopt;
    }
    return std::move(installs.front().folder);
}

std::vector<CGameInstall> FindGameInstalls() {
    return ReadInstalls(true);
}

#else

namespace {

// Where Wine prefixes are looked for, relative to the home folder, in this
// order: the folder itself, or every folder inside it (followed by `inside`,
// where the front end keeps the prefix one level down).
struct PrefixHome {
    const char* folder;
    bool eachInside;
    const char* inside;
    WineFrontEnd frontEnd;
};

constexpr PrefixHome kPrefixHomes[] = {
    {".wine", false, "", WineFrontEnd::Wine},
    {".local/share/bottles/bottles", true, "", WineFrontEnd::Bottles},
    {".var/app/com.usebottles.bottles/data/bottles/bottles", true, "", WineFrontEnd::BottlesFlatpak},
    {"Games", true, "", WineFrontEnd::Lutris},
    {".PlayOnLinux/wineprefix", true, "", WineFrontEnd::PlayOnLinux},
    {"Games/Heroic/Prefixes", true, "", WineFrontEnd::Heroic},
    {"Games/Heroic/Prefixes/default", true, "", WineFrontEnd::Heroic},
    {".steam/steam/steamapps/compatdata", true, "pfx", WineFrontEnd::SteamProton},
    {".local/share/Steam/steamapps/compatdata", true, "pfx", WineFrontEnd::SteamProton},
};

// Names read from one home folder; bounds the cost of a crowded ~/Games.
constexpr size_t kMaxNamesPerHome = 4096;

// Adds the folder found in `prefix` unless an earlier prefix gave it already.
void AddInstall(std::string folder, std::string prefix, WineFrontEnd frontEnd,
                std::vector<CGameInstall>& installs) {
    if (std::any_of(installs.begin(), installs.end(),
                    [&](const CGameInstall& known) { return known.folder == folder; })) {
        return;
    }
    CGameInstallSource source;
    source.kind = CGameInstallSource::Kind::WinePrefix;
    source.prefix = std::move(prefix);
    source.frontEnd = frontEnd;
    installs.push_back({std::move(folder), std::move(source)});
}

struct Prefix {
    std::string path;
    struct timespec changed;
};

class PrefixSearch {
public:
    explicit PrefixSearch(std::string home) : m_home(std::move(home)) {}

    // The installations in the homes' order; only the first unless `all`.
    std::vector<CGameInstall> Run(bool all) {
        std::vector<CGameInstall> installs;
        for (const PrefixHome& home : kPrefixHomes) {
            SearchHome(home, all, installs);
            if (!all && !installs.empty()) {
                break;
            }
        }
        return installs;
    }

private:
    void SearchHome(const PrefixHome& home, bool all, std::vector<CGameInstall>& installs) {
        const std::string folder = JoinGamePath(m_home, home.folder);
        std::vector<Prefix> prefixes;
        if (!home.eachInside) {
            Add(folder, prefixes);
        } else {
            for (const std::string& name : NamesIn(folder)) {
                std::string path = JoinGamePath(folder, name);
                if (*home.inside != '\0') {
                    path = JoinGamePath(path, home.inside);
                }
                Add(path, prefixes);
            }
        }
        // The prefix changed last is most likely the one the player uses; on
        // equal times the name order stands.
        std::stable_sort(prefixes.begin(), prefixes.end(), [](const Prefix& a, const Prefix& b) {
            return a.changed.tv_sec != b.changed.tv_sec ? a.changed.tv_sec > b.changed.tv_sec
                                                        : a.changed.tv_nsec > b.changed.tv_nsec;
        });
        for (const Prefix& prefix : prefixes) {
            std::optional<std::string> found = FindGameInstallFolderInWinePrefix(prefix.path);
            if (!found) {
                continue;
            }
            AddInstall(std::move(*found), prefix.path, home.frontEnd, installs);
            if (!all) {
                return;
            }
        }
    }

    // The folder's entries in name order. An unreadable folder has none.
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            return names;
        }
        while (names.size() < kMaxNamesPerHome) {
            const dirent* entry = readdir(dir);
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Takes `path` when it is a prefix (it holds a regular system.reg) that
    // has not been seen yet under another name, up to the bound. stat follows
    // links and fails on loops and on folders it may not enter.
    void Add(const std::string& path, std::vector<Prefix>& prefixes) {
        if (m_seen.size() >= kMaxWinePrefixes) {
            return;
        }
        struct stat st {};
        if (stat(JoinGamePath(path, "system.reg").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return;
        }
        if (!m_seen.insert({st.st_dev, st.st_ino}).second) {
            return;
        }
        prefixes.push_back({path, st.st_mtim});
    }

    std::string m_home;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

std::vector<CGameInstall> SearchInstalls(bool all) {
    std::vector<CGameInstall> installs;
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        if (std::optional<std::string> found = FindGameInstallFolderInWinePrefix(prefix)) {
            AddInstall(std::move(*found), prefix, WineFrontEnd::WinePrefixVariable, installs);
        }
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        installs = PrefixSearch(home).Run(all);
    }
    return installs;
}

}  // namespace

std::optional<std::string> FindGameInstallFolder() {
    std::vector<CGameInstall> installs = SearchInstalls(false);
    if (installs.empty()) {
        return std::nullopt;
    }
    return std::move(installs.front().folder);
}

std::vector<CGameInstall> FindGameInstalls() {
    return SearchInstalls(true);
}

#endif

}  // namespace jibeloom
