#include "config/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "config/GamePath.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>

#include <random>
#else
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif
#ifdef __linux__
#include <sys/xattr.h>

#include <cstdint>
#include <vector>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    switch (error) {
        case ENOSPC:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission was denied";
        case EROFS:
            return "the file system is read-only";
        default:
            break;
    }
    std::string text = std::generic_category().message(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// Write permission as the file itself states it. Root may write anything, so
// the bits are checked as well as access(): a file marked read-only stays so.
bool IsWritable(const fs::path& file) {
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    if (ec) {
        return false;
    }
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & kAnyWrite) == fs::perms::none) {
        return false;
    }
#ifdef _WIN32
    return true;
#else
    return access(file.c_str(), W_OK) == 0;
#endif
}

// The platform's few differences: an exclusively created file with a name no
// one can guess in advance, plain writes, a flush to the disk, and the
// original's access rights on the new file.
#ifdef _WIN32
fs::path TempName(const fs::path& dir, const fs::path& name, unsigned number) {
    return dir / (L"." + name.wstring() + L"." + std::to_wstring(number) + L".tmp");
}
bool IsTempName(const std::wstring& entry, const std::wstring& name) {
    const std::wstring prefix = L"." + name + L".";
    const std::wstring suffix = L".tmp";
    if (entry.size() <= prefix.size() + suffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i) {
        if (entry[i] < L'0' || entry[i] > L'9') {
            return false;
        }
    }
    return true;
}
int CreateUniqueFile(const fs::path& dir, const fs::path& name, fs::path& created) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = TempName(dir, name, random());
        int fd = -1;
        _wsopen_s(&fd, candidate.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW,
                  _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}
long WriteSome(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}
int SyncFile(int fd) {
    return _commit(fd);
}
int CloseFile(int fd) {
    return _close(fd);
}
void CopyAccess(int, const fs::path&, bool) {}  // only the read-only flag, checked above
void SyncFolder(const fs::path&) {}
#else
constexpr const char* kTempSuffix = "XXXXXX";  // mkstemp's letters and digits

bool IsTempName(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::size_t length = std::strlen(kTempSuffix);
    if (entry.size() != prefix.size() + length || entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}
int CreateUniqueFile(const fs::path& dir, const fs::path& name, fs::path& created) {
    std::string pattern = (dir / ("." + name.string() + "." + kTempSuffix)).string();
    const int fd = mkstemp(pattern.data());  // O_CREAT | O_EXCL, mode 0600
    if (fd >= 0) {
        created = pattern;
    }
    return fd;
}
long WriteSome(int fd, const char* data, std::size_t size) {
    return write(fd, data, size);
}
int SyncFile(int fd) {
    return fsync(fd);
}
int CloseFile(int fd) {
    return close(fd);
}

#ifdef __linux__
constexpr const char* kAclName = "system.posix_acl_access";

// getxattr and listxattr into a buffer of the right size; the size can change
// between the two calls, so they are retried a few times.
template <typename Call>
std::optional<std::vector<char> > ReadAttribute(Call&& call) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = call(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The permissions that an access ACL gives the owning group (its group-class
// bits in the mode are the ACL's mask instead). Nothing when it is unreadable.
std::optional<mode_t> AclOwningGroupBits(const std::vector<char>& acl) {
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kEntry = 8;
    constexpr std::uint16_t kGroupObj = 0x04;
    if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0) {
        return std::nullopt;
    }
    for (std::size_t at = kHeader; at < acl.size(); at += kEntry) {
        std::uint16_t tag = 0;
        std::uint16_t perm = 0;
        std::memcpy(&tag, acl.data() + at, sizeof tag);  // little-endian on disk, as in memory here
        std::memcpy(&perm, acl.data() + at + 2, sizeof perm);
        if (tag == kGroupObj) {
            return static_cast<mode_t>((perm & 07) << 3);
        }
    }
    return std::nullopt;
}

// Copies the original's extended attributes, its access ACL among them, as far
// as the file system and our rights allow. Gives the group-class bits that the
// new file may have at most: all of them when the ACL came along or there was
// none, else only what the owning group had, so a lost ACL never widens access.
mode_t CopyAttributes(int fd, const fs::path& original, bool failAcl) {
    const char* path = original.c_str();
    const auto names = ReadAttribute(
        [&](char* buffer, std::size_t size) { return listxattr(path, buffer, size); });
    std::optional<std::vector<char> > acl;
    bool aclCopied = false;
    for (std::size_t at = 0; names && at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        const auto value = ReadAttribute([&](char* buffer, std::size_t size) {
            return getxattr(path, name.c_str(), buffer, size);
        });
        if (!value) {
            continue;
        }
        const bool isAcl = name == kAclName;
        if (isAcl) {
            acl = value;
            if (failAcl) {
                continue;
            }
        }
        // Some names are not ours to set (security labels, trusted.*): those stay as made.
        if (fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) == 0 && isAcl) {
            aclCopied = true;
        }
    }
    if (!aclCopied) {
        // An ACL inherited from the folder's default would give rights the original did not.
        fremovexattr(fd, kAclName);
    }
    if (!acl || aclCopied) {
        return S_IRWXG;
    }
    return AclOwningGroupBits(*acl).value_or(0);
}
#else
mode_t CopyAttributes(int, const fs::path&, bool) {
    return S_IRWXG;
}
#endif

// The original's owner, group, mode and extended attributes on the new file,
// never with more access than the original gave.
void CopyAccess(int fd, const fs::path& original, bool failAcl) {
    struct stat st {};
    if (stat(original.c_str(), &st) != 0) {
        return;  // mkstemp's owner-only mode: safe, if stricter than before
    }
    // Only root may give a file away; others can often still keep its group.
    if (fchown(fd, st.st_uid, st.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither: the file stays ours, in our group.
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return;
    }
    mode_t mode = st.st_mode & 07777;
    if (made.st_uid != st.st_uid) {
        mode &= ~static_cast<mode_t>(S_ISUID);
    }
    if (made.st_gid != st.st_gid) {
        // Another group's members only had what everyone had.
        mode &= ~static_cast<mode_t>(S_ISGID | (S_IRWXG & ~((mode & S_IRWXO) << 3)));
    }
    mode &= ~static_cast<mode_t>(S_IRWXG & ~CopyAttributes(fd, original, failAcl));
    // Last, since setting an ACL rewrites the group-class bits. On a file with an
    // ACL this sets its mask, which the original's mode shows.
    if (fchmod(fd, mode) != 0) {
        // Keeps mkstemp's owner-only mode: safe, if stricter than before.
    }
}

void SyncFolder(const fs::path& dir) {
    // Makes the rename itself durable; a failure here loses nothing.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}
#endif

}  // namespace

void CAtomicFileWriter::RemoveLeftovers(const std::string& targetUtf8) {
    std::error_code ec;
    const fs::path target = fs::canonical(ToFsPath(targetUtf8), ec);
    if (!ec) {
        RemoveLeftoversBeside(target);
    }
}

void CAtomicFileWriter::RemoveLeftoversBeside(const fs::path& target) {
    // A minute is far longer than any replacement takes, so a file younger
    // than that may belong to a save still under way, in another window.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path& entry = it->path();
        std::error_code entryEc;
        if (!IsTempName(entry.filename().native(), target.filename().native()) ||
            !fs::is_regular_file(fs::symlink_status(entry, entryEc)) ||
            fs::last_write_time(entry, entryEc) > cutoff || entryEc) {
            continue;
        }
        fs::remove(entry, entryEc);  // a failure only leaves it for the next save
    }
}

bool CAtomicFileWriter::Fail(std::string reason) {
    m_error = std::move(reason);
    return false;
}

bool CAtomicFileWriter::Replace(const std::string& targetUtf8, std::string_view bytes) {
    m_error.clear();
    std::error_code ec;
    const fs::path target = fs::canonical(ToFsPath(targetUtf8), ec);
    if (ec) {
        return Fail(ec == std::errc::no_such_file_or_directory ? "the file does not exist"
                                                               : Reason(ec.value()));
    }
    if (!fs::is_regular_file(target, ec)) {
        return Fail("it is not a regular file");
    }
    if (!IsWritable(target)) {
        return Fail("the file is read-only");
    }

    const fs::path dir = target.parent_path();
    RemoveLeftoversBeside(target);
    fs::path temp;
    int fd = CreateUniqueFile(dir, target.filename(), temp);
    if (fd < 0 || m_failAt == Step::Create) {
        const int error = fd < 0 ? errno : EIO;
        if (fd >= 0) {
            CloseFile(fd);
            fs::remove(temp, ec);
        }
        return Fail(Reason(error));
    }
    // From here on every failure removes the temporary file and leaves the target alone.
    const auto abandon = [&](int error) {
        if (fd >= 0) {
            CloseFile(fd);
        }
        fs::remove(temp, ec);
        return Fail(Reason(error));
    };

    CopyAccess(fd, target, m_failAclCopy);
    // A failing write stops half-way, as a full disk would.
    const std::size_t limit = m_failAt == Step::Write ? bytes.size() / 2 : bytes.size();
    std::size_t written = 0;
    while (written < limit) {
        const long n = WriteSome(fd, bytes.data() + written, limit - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return abandon(n < 0 ? errno : EIO);
        }
        written += static_cast<std::size_t>(n);
    }
    if (m_failAt == Step::Write) {
        return abandon(EIO);
    }
    if (SyncFile(fd) != 0 || m_failAt == Step::Sync) {
        return abandon(m_failAt == Step::Sync ? EIO : errno);
    }
    const int closed = CloseFile(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(errno);
    }
    if (m_failAt == Step::Rename) {
        return abandon(EIO);
    }
    // Replaces an existing file also on Windows (MoveFileEx with REPLACE_EXISTING).
    fs::rename(temp, target, ec);
    if (ec) {
        return abandon(ec.value());
    }
    SyncFolder(dir);
    return true;
}

}  // namespace jibeloom
