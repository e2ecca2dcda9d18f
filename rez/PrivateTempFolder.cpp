#include "rez/PrivateTempFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "config/GamePath.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <random>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

PrivateTempFolder::~PrivateTempFolder() {
    if (!m_strPath.empty() && IsOurs()) {
        std::error_code ec;
        fs::remove_all(ToFsPath(m_strPath), ec);
    }
}

bool PrivateTempFolder::IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (c == '\0' || c == '/' || c == '\\') {  // either platform's separator
            return false;
        }
    }
    return true;
}

#ifdef _WIN32

bool PrivateTempFolder::IsOurs() const {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(ToFsPath(m_strPath), ec);
    return !ec && fs::is_directory(status);
}

namespace {

std::string MakeFolderIn(const fs::path& base) {
    // The folder lies in the user's own profile; a fresh random name that
    // create_directory refuses to reuse is enough there.
    std::random_device random;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("jibeloom-" + std::to_string(random()));
        if (fs::create_directory(candidate, ec) && !ec) {
            return FromFsPath(candidate);
        }
    }
    return {};
}

}  // namespace

int PrivateTempFolder::CreateFile(const std::string& name, std::string& path) {
    path = JoinGamePath(m_strPath, name);
    const fs::path target = ToFsPath(path);
    std::error_code ec;
    fs::remove(target, ec);
    return _wopen(target.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

#else

bool PrivateTempFolder::IsOurs() const {
    struct stat st {};
    return ::lstat(m_strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

namespace {

std::string MakeFolderIn(const fs::path& base) {
    std::string pattern = FromFsPath(base / "jibeloom-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {  // owner-only access
        return {};
    }
    return pattern;
}

}  // namespace

int PrivateTempFolder::CreateFile(const std::string& name, std::string& path) {
    path = JoinGamePath(m_strPath, name);
    // Whatever stands there (an earlier copy, a link) is removed, not followed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

#endif

std::string PrivateTempFolder::Ensure() {
    if (!m_strPath.empty() && IsOurs()) {
        return m_strPath;
    }
    m_strPath.clear();
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (!ec) {
        m_strPath = MakeFolderIn(base);
    }
    return m_strPath;
}

}  // namespace jibeloom
