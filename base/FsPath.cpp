/*
 * Goes through char8_t strings on Windows, where plain char text would be read in the system's
 * code page; elsewhere the bytes pass unchanged.
 */
#include "base/FsPath.h"

namespace jibeloom {

namespace fs = std::filesystem;

fs::path ToFsPath(std::string_view utf8) {
#ifdef _WIN32
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(std::string(utf8));
#endif
}

std::string FromFsPath(const fs::path& path) {
#ifdef _WIN32
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return path.string();
#endif
}

}  // namespace jibeloom
