/*
 * Makes, locks, checks and deletes a randomly named folder, with one set of system calls for
 * Windows and another for the rest. Ensure walks the places from Candidates until MakeFolderIn
 * gives a path, kept in m_strPath, and leaves the lock's descriptor in m_lockFd for Release to
 * close. CreateFile builds its path from m_strPath, so a successful Ensure has to come first.
 * RemoveStale needs no object: it recognises leftovers by name, then by owner, then by their lock.
 */
#include "rez/PrivateTempFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/FsPath.h"
#include "config/GamePath.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <random>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

// Both versions of MakeFolderIn begin the name with this and IsFolderName looks for it; after a
// change, folders left under the old prefix would no longer be swept.
constexpr std::string_view kFolderPrefix = "jibeloom-";
// Has to match the number of X in the mkdtemp template below, or RemoveStale would pass over the
// folders made there.
constexpr std::size_t kRandomLength = 6;  // as mkdtemp makes them

// A name that this program gives its folders: the prefix, six random characters.
bool IsFolderName(const std::string& name) {
    // The prefix has 9 characters, so a name has 15: "jibeloom-a1B2c3" passes, "jibeloom-old"
    // fails by its length. The last six are not looked at.
    return name.size() == kFolderPrefix.size() + kRandomLength &&
           name.compare(0, kFolderPrefix.size(), kFolderPrefix) == 0;
}

// Keeps the order and drops empty and repeated folders, so that no place is tried or swept twice.
// The comparison is by text: "/tmp" and "/tmp/" would both stay.
void AddCandidate(std::vector<std::string>& out, std::string folder) {
    if (!folder.empty() && std::find(out.begin(), out.end(), folder) == out.end()) {
        out.push_back(std::move(folder));
    }
}

}  // namespace

PrivateTempFolder::PrivateTempFolder(std::string systemFolder)
    : m_strSystemFolder(std::move(systemFolder)) {}

PrivateTempFolder::~PrivateTempFolder() {
    Remove();
}

void PrivateTempFolder::Remove() {
    // The lock first: on Windows a lock file still held open cannot be
    // removed, and the folder would stay behind.
    Release();
    // Checked again right before deleting: if a link has taken the folder's place, nothing is
    // removed.
    if (!m_strPath.empty() && IsOurs()) {
        std::error_code ec;
        fs::remove_all(ToFsPath(m_strPath), ec);
    }
    // Forgotten even when the removal failed, so the next Ensure makes a new folder.
    m_strPath.clear();
}

bool PrivateTempFolder::IsPlainFileName(const std::string& name) {
    // CreateFile deletes what stands under the name it is given; under the lock's name it would
    // leave a file without a lock, and a sweep would take the living folder for stale.
    if (name.empty() || name == "." || name == ".." || name == kLockName) {
        return false;
    }
    for (char c : name) {
        // A zero byte would cut the name short when it is passed on as a C string.
        if (c == '\0' || c == '/' || c == '\\') {  // either platform's separator
            return false;
        }
    }
    return true;
}

#ifdef _WIN32

std::vector<std::string> PrivateTempFolder::Candidates(const std::string& systemFolder) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path user = fs::temp_directory_path(ec);
    if (!ec) {
        AddCandidate(out, FromFsPath(user));
    }
    if (!systemFolder.empty()) {
        AddCandidate(out, systemFolder);
    } else if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && *local) {
        AddCandidate(out, FromFsPath(fs::path(local) / "Temp"));
    }
    return out;
}

// symlink_status looks at a link itself, so a link to a folder does not count as one.
bool PrivateTempFolder::IsOurs() const {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(ToFsPath(m_strPath), ec);
    return !ec && fs::is_directory(status);
}

void PrivateTempFolder::Release() {
    // The -1 makes a second call do nothing instead of closing a number that may since belong to
    // another file.
    if (m_lockFd >= 0) {
        _close(m_lockFd);
        m_lockFd = -1;
    }
}

namespace {

// The folder lies in the user's own profile; a fresh random name that
// create_directory refuses to reuse is enough there.
std::string MakeFolderIn(const fs::path& base, int& lockFd) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(kFolderPrefix);
        for (std::size_t i = 0; i < kRandomLength; ++i) {
            name += kChars[random() % (sizeof kChars - 1)];
        }
        const fs::path candidate = base / name;
        // An existing directory gives false without an error, and the next attempt draws a new
        // name. If the base is unusable, all attempts fail and the empty result sends Ensure to
        // the next place.
        if (fs::create_directory(candidate, ec) && !ec) {
            // Open without sharing: nobody can remove it while we live.
            const fs::path lock = candidate / PrivateTempFolder::kLockName;
            // _O_NOINHERIT keeps child processes from holding the file open after this run has
            // ended, which would make the folder look in use.
            lockFd = _wsopen(lock.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                             _SH_DENYRW, _S_IREAD | _S_IWRITE);
            return FromFsPath(candidate);
        }
    }
    return {};
}

// Removable only when no live run holds it open.
bool LockIsFree(const fs::path& folder) {
    // The test is the deletion itself. It also fails when there is no lock file, so such a folder
    // stays.
    return _wremove((folder / PrivateTempFolder::kLockName).c_str()) == 0;
}

bool IsOwnFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(folder, ec));
}

}  // namespace

std::optional<PrivateTempFolder::CreatedFile> PrivateTempFolder::CreateFile(
    const std::string& name) {
    std::string path = JoinGamePath(m_strPath, name);
    const fs::path target = ToFsPath(path);
    std::error_code ec;
    // The error can be ignored: if something still stands there, _O_EXCL makes the open below
    // fail.
    fs::remove(target, ec);
    const int fd =
        _wopen(target.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return std::nullopt;
    }
    return CreatedFile{fd, std::move(path)};
}

#else

std::vector<std::string> PrivateTempFolder::Candidates(const std::string& systemFolder) {
    std::vector<std::string> out;
    if (const char* user = ::getenv("TMPDIR"); user != nullptr && *user != '\0') {
        AddCandidate(out, user);
    }
    AddCandidate(out, systemFolder.empty() ? std::string("/tmp") : systemFolder);
    return out;
}

bool PrivateTempFolder::IsOurs() const {
    struct stat st {};
    // lstat does not follow a link. The mode test refuses any access for group or others: 0700
    // passes, 0755 leaves 055 and fails.
    return ::lstat(m_strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

void PrivateTempFolder::Release() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

namespace {

// Locked under another name and only then given its own, so that a run
// sweeping stale folders never finds the lock file unlocked.
int LockFolder(const std::string& folder) {
    const std::string pending = folder + "/" + PrivateTempFolder::kLockName + ".new";
    const int fd =
        ::open(pending.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    // The lock belongs to the open file and not to its name, so it survives the rename.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(pending.c_str(), (folder + "/" + PrivateTempFolder::kLockName).c_str()) != 0) {
        ::close(fd);
        ::unlink(pending.c_str());
        return -1;
    }
    return fd;
}

std::string MakeFolderIn(const fs::path& base, int& lockFd) {
    // mkdtemp needs the six X at the end and overwrites them in place, so afterwards the pattern
    // is the folder's path.
    std::string pattern = FromFsPath(base / (std::string(kFolderPrefix) + "XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {  // owner-only access
        return {};
    }
    lockFd = LockFolder(pattern);
    return pattern;
}

bool LockIsFree(const fs::path& folder) {
    const fs::path lock = folder / PrivateTempFolder::kLockName;
    // O_NONBLOCK keeps the open from waiting if a pipe stands under the lock's name.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;  // no lock file: being made, or not one of ours
    }
    struct stat st {};
    // The lock taken here is a probe that ends with the close. LOCK_NB makes it fail at once while
    // a run holds the file, this process included, since flock treats separately opened
    // descriptors as rivals.
    const bool free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Made by mkdtemp for this user, and not a link.
bool IsOwnFolder(const fs::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

std::optional<PrivateTempFolder::CreatedFile> PrivateTempFolder::CreateFile(
    const std::string& name) {
    std::string path = JoinGamePath(m_strPath, name);
    // Whatever stands there (an earlier copy, a link) is removed, not followed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return std::nullopt;
    }
    // If something appears under the name after the unlink, O_EXCL makes this fail instead of
    // writing into it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::nullopt;
    }
    return CreatedFile{fd, std::move(path)};
}

#endif

std::optional<std::string> PrivateTempFolder::Ensure() {
    if (!m_strPath.empty() && IsOurs()) {
        return m_strPath;
    }
    m_strPath.clear();
    // The old lock belongs to a folder that is lost; MakeFolderIn would overwrite its descriptor
    // and leave it open.
    Release();
    // An unusable TMPDIR (missing, a file, read-only) is passed over.
    for (const std::string& base : Candidates(m_strSystemFolder)) {
        m_strPath = MakeFolderIn(ToFsPath(base), m_lockFd);
        if (!m_strPath.empty()) {
            return m_strPath;
        }
    }
    return std::nullopt;
}

int PrivateTempFolder::RemoveStale(const std::string& systemFolder) {
    int removed = 0;
    for (const std::string& base : Candidates(systemFolder)) {
        std::error_code ec;
        // A place that cannot be opened or read further sets ec, which ends the loop for that
        // place alone.
        for (fs::directory_iterator it(ToFsPath(base), ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path folder = it->path();
            // The lock comes last because testing it has effects: on Windows it deletes the lock
            // file, which must not happen in a folder that failed the other tests.
            if (!IsFolderName(FromFsPath(folder.filename())) || !IsOwnFolder(folder) ||
                !LockIsFree(folder)) {
                continue;
            }
            std::error_code removeError;
            // The count includes the folder itself, so 0 means that it was already gone. On an
            // error the count is the largest number there is, hence the second test.
            if (fs::remove_all(folder, removeError) > 0 && !removeError) {
                ++removed;
            }
        }
    }
    return removed;
}

}  // namespace jibeloom
