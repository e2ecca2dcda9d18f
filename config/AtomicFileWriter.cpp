#include "config/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "base/FileIo.h"
#include "base/FsPath.h"
#include "config/GamePath.h"
#include "config/RewriteJournal.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>

#include <random>
#else
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#include <sys/xattr.h>

#include <cstdint>
#include <vector>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

CMessage Reason(int error) {
    return FileErrorReason(error);
}

// Why the file may not be written, or nothing when it may. Root may write
// anything, so the bits are checked as well as the access check: a file marked
// read-only stays so. The check is made with our effective rights, as the
// write will be.
std::optional<CMessage> WhyNotWritable(const fs::path& file) {
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    if (ec) {
        return FileErrorReason(ec);
    }
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & kAnyWrite) == fs::perms::none) {
        return MakeMessage(MessageId::ReasonFileReadOnly);
    }
#ifndef _WIN32
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        return Reason(errno);
    }
#endif
    return std::nullopt;
}

// Our temporary files carry this after the target's name, so that a file of
// the user's named like one of ours is never taken for a leftover. Earlier
// versions made them without it; those are still recognised, as long as all
// else about them shows they are ours.
constexpr std::string_view kTempMark = "jibeloom-";

// Which of our temporary names a file has, if any.
enum class TempName {
    None,
    Ours,     // with our mark: ours whatever its mode
    Earlier,  // an earlier version's name: ours only as mkstemp made it
};

// The owner, group and mode that a replacement copied from the target, for
// the check that the file it displaced still had them.
struct Access {
    unsigned mode;
    unsigned owner;
    unsigned group;

    bool operator==(const Access&) const = default;
};

// What an exchange of the new file with the target did: 0, or the errno value
// that stopped it; when done, the name under which the displaced file now is.
struct Exchange {
    int error = 0;
    fs::path displaced;
};

// Errors that say the file system has no atomic exchange: vfat, exFAT and
// ntfs3 give EINVAL, older kernels ENOSYS.
bool ExchangeUnavailable(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The platform's few differences: an exclusively created file with a name no
// one can guess in advance, plain reads and writes, a flush to the disk, and
// the original's access rights on the new file.

// A temporary file made beside the target, open for writing.
struct TempFile {
    int fd;
    fs::path path;
};

#ifdef _WIN32
fs::path TempFileName(const fs::path& dir, const fs::path& name, unsigned number) {
    return dir / (L"." + name.wstring() + L"." + fs::path(kTempMark).wstring() +
                  std::to_wstring(number) + L".tmp");
}
// ".<name>.jibeloom-<decimal number>.tmp", or an earlier version's ".<name>.<number>.tmp".
TempName TempNameOf(const std::wstring& entry, const std::wstring& name) {
    std::wstring prefix = L"." + name + L".";
    const std::wstring mark = fs::path(kTempMark).wstring();
    if (entry.compare(0, prefix.size() + mark.size(), prefix + mark) == 0) {
        prefix += mark;
    }
    const std::wstring suffix = L".tmp";
    if (entry.size() <= prefix.size() + suffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return TempName::None;
    }
    for (std::size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i) {
        if (entry[i] < L'0' || entry[i] > L'9') {
            return TempName::None;
        }
    }
    return TempName::Ours;
}
// Windows keeps no owner or mode bits that would tell our files from others.
bool IsOursToRemove(const fs::path& entry, fs::file_time_type cutoff, TempName) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(entry, ec)) &&
           fs::last_write_time(entry, ec) <= cutoff && !ec;
}
// Nothing, with errno saying why, when no file could be made.
std::optional<TempFile> CreateUniqueFile(const fs::path& dir, const fs::path& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = TempFileName(dir, name, random());
        int fd = -1;
        _wsopen_s(&fd, candidate.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW,
                  _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            return TempFile{fd, candidate};
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
int OpenForRewrite(const fs::path& file) {
    int fd = -1;
    _wsopen_s(&fd, file.c_str(), _O_RDWR | _O_BINARY, _SH_DENYNO, 0);
    return fd;
}
long ReadSome(int fd, char* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}
bool SeekToStart(int fd) {
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}
int Truncate(int fd, std::size_t size) {
    return _chsize_s(fd, static_cast<long long>(size)) == 0 ? 0 : -1;
}
int SyncData(int fd) {
    return _commit(fd);
}
int SyncFile(int fd) {
    return _commit(fd);
}
int CloseFile(int fd) {
    return _close(fd);
}
// The standard library there counts every file as having one name.
std::uintmax_t LinkCount(const fs::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return ok ? info.nNumberOfLinks : 0;
}
// Only the read-only flag, checked above; ReplaceFileW gives the new file the rest.
std::optional<Access> CopyAccess(int, const fs::path&, bool) {
    return std::nullopt;
}
std::optional<Access> AccessOf(const fs::path&) {
    return std::nullopt;
}
void SyncFolder(const fs::path&) {}

int ReplaceError(DWORD error) {
    switch (error) {
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
            return EINVAL;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        default:
            return EIO;
    }
}

// ReplaceFileW: `file` takes the target's name, and the target goes to a
// backup name of ours beside it, which is the displaced file.
Exchange ExchangeFiles(const fs::path& file, const fs::path& target) {
    std::random_device random;
    fs::path backup;
    std::error_code ec;
    do {
        backup = TempFileName(target.parent_path(), target.filename(), random());
    } while (fs::exists(backup, ec));
    if (ReplaceFileW(target.c_str(), file.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr)) {
        return {0, backup};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The target went to the backup name, but the new file did not take
        // its place. The target goes back, unless another program's new file
        // took the name meanwhile (the two steps are not one here): that newer
        // file keeps it, and the caller reads it again.
        if (MoveFileExW(backup.c_str(), target.c_str(), 0) == 0) {
            const DWORD moveError = GetLastError();
            if (moveError == ERROR_ALREADY_EXISTS || moveError == ERROR_FILE_EXISTS) {
                DeleteFileW(backup.c_str());
                return {EEXIST, {}};
            }
        }
    }
    return {ReplaceError(error), {}};
}
// Windows' file index does not survive every file system's replacement; the
// content check stands alone there.
std::optional<std::pair<std::uint64_t, std::uint64_t> > IdentityOf(const fs::path&) {
    return std::nullopt;
}
#else
constexpr const char* kTempSuffix = "XXXXXX";  // mkstemp's letters and digits

// Exactly mkstemp's six letters or digits after `prefix`.
bool HasTempSuffix(const std::string& entry, const std::string& prefix) {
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
// ".<name>.jibeloom-XXXXXX", or an earlier version's ".<name>.XXXXXX".
TempName TempNameOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (HasTempSuffix(entry, prefix + std::string(kTempMark))) {
        return TempName::Ours;
    }
    return HasTempSuffix(entry, prefix) ? TempName::Earlier : TempName::None;
}
// A file that a killed save left: ours, regular. One of our own name may have
// taken the target's mode already; one of the earlier name is ours only as
// mkstemp made it, only ours to read and write, so that a user's file of
// such a name (".autoexec.cfg.backup") is never taken.
bool IsOursToRemove(const fs::path& entry, fs::file_time_type cutoff, TempName kind) {
    struct stat st {};
    if (lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        (kind != TempName::Ours && (st.st_mode & 07777) != 0600)) {
        return false;
    }
    std::error_code ec;
    return fs::last_write_time(entry, ec) <= cutoff && !ec;
}
// Nothing, with errno saying why, when no file could be made.
std::optional<TempFile> CreateUniqueFile(const fs::path& dir, const fs::path& name) {
    std::string pattern =
        (dir / ("." + name.string() + "." + std::string(kTempMark) + kTempSuffix)).string();
    const int fd = mkstemp(pattern.data());  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) {
        return std::nullopt;
    }
    return TempFile{fd, pattern};
}
int OpenForRewrite(const fs::path& file) {
    return open(file.c_str(), O_RDWR | O_CLOEXEC);
}
long ReadSome(int fd, char* data, std::size_t size) {
    return read(fd, data, size);
}
bool SeekToStart(int fd) {
    return lseek(fd, 0, SEEK_SET) == 0;
}
int Truncate(int fd, std::size_t size) {
    return ftruncate(fd, static_cast<off_t>(size));
}
int SyncData(int fd) {
#ifdef __linux__
    return fdatasync(fd);
#else
    return fsync(fd);
#endif
}
int SyncFile(int fd) {
    return fsync(fd);
}
int CloseFile(int fd) {
    return close(fd);
}
std::uintmax_t LinkCount(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t count = fs::hard_link_count(file, ec);
    return ec ? 0 : count;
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

std::optional<Access> AccessOf(const fs::path& file) {
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return Access{static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
                  static_cast<unsigned>(st.st_gid)};
}

// The original's owner, group, mode and extended attributes on the new file,
// never with more access than the original gave. Gives the original's owner,
// group and mode as they were then.
std::optional<Access> CopyAccess(int fd, const fs::path& original, bool failAcl) {
    struct stat st {};
    if (stat(original.c_str(), &st) != 0) {
        return std::nullopt;  // mkstemp's owner-only mode: safe, if stricter than before
    }
    const Access seen{static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid)};
    // Only root may give a file away; others can often still keep its group.
    if (fchown(fd, st.st_uid, st.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither: the file stays ours, in our group.
    }
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return seen;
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
    return seen;
}

// renameat2(RENAME_EXCHANGE): both names stay, their files swap, in one step;
// the displaced file is then under the new file's old name.
Exchange ExchangeFiles(const fs::path& file, const fs::path& target) {
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kRenameExchange = 1u << 1;  // RENAME_EXCHANGE of <linux/fs.h>
    const long done =
        syscall(SYS_renameat2, AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), kRenameExchange);
    if (done == 0) {
        return {0, file};
    }
    return {errno, {}};
#else
    (void)file;
    (void)target;
    return {ENOSYS, {}};
#endif
}

std::optional<std::pair<std::uint64_t, std::uint64_t> > IdentityOf(const fs::path& file) {
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<std::uint64_t>(st.st_dev),
                          static_cast<std::uint64_t>(st.st_ino));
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

// Writes all of `bytes`; 0, or the error that stopped it.
int WriteAll(int fd, std::string_view bytes) {
    return jibeloom::WriteAll(fd, bytes.data(), bytes.size());
}

// What ReadUpTo gives: the bytes, or the error that stopped it.
struct ReadBytes {
    std::string bytes;
    int error = 0;
};

// Reads from where the file stands up to its end, but no more than `limit` bytes.
ReadBytes ReadUpTo(int fd, std::size_t limit) {
    ReadBytes read;
    std::string& bytes = read.bytes;
    char buffer[16384];
    while (bytes.size() < limit) {
        const std::size_t want = (std::min)(sizeof buffer, limit - bytes.size());
        const long n = ReadSome(fd, buffer, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            read.error = errno;
            return read;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

// Whether the file holds exactly `expected`; a file that can no longer be
// read counts as changed, and the caller's next read says why.
bool StillHolds(const fs::path& file, std::string_view expected) {
    InputFile in;
    if (!in.Open(file) || in.Size() != expected.size()) {
        return false;
    }
    std::string bytes(expected.size(), '\0');
    return in.ReadAt(0, bytes.data(), bytes.size()) == bytes.size() && bytes == expected;
}

// Where an exchange that was to give `file` the target's name failed: a
// newer write that took the name while it ran (EEXIST) keeps it, and `file`
// goes; else a rename does it.
void Fallback(int error, const fs::path& file, const fs::path& target) {
    std::error_code ec;
    if (error == EEXIST) {
        fs::remove(file, ec);
    } else {
        fs::rename(file, target, ec);
    }
}

// Gives `file` the target's name, and removes the file that had it.
void GiveName(const fs::path& file, const fs::path& target) {
    const Exchange exchange = ExchangeFiles(file, target);
    std::error_code ec;
    if (exchange.error == 0) {
        fs::remove(exchange.displaced, ec);
    } else {
        Fallback(exchange.error, file, target);
    }
}

CReplaceResult Failed(CMessage reason) {
    CReplaceResult result;
    result.error = std::move(reason);
    return result;
}

CReplaceResult Changed() {
    CReplaceResult result = Failed(MakeMessage(MessageId::ReasonChangedWhileSaving));
    result.changed = true;
    return result;
}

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
        const TempName kind = TempNameOf(entry.filename().native(), target.filename().native());
        if (kind == TempName::None || !IsOursToRemove(entry, cutoff, kind)) {
            continue;
        }
        std::error_code entryEc;
        fs::remove(entry, entryEc);  // a failure only leaves it for the next save
    }
}

CReplaceResult CAtomicFileWriter::Replace(const std::string& target, std::string_view bytes) const {
    return Write(target, bytes, std::nullopt);
}

CReplaceResult CAtomicFileWriter::Replace(const std::string& target, std::string_view bytes,
                                          std::string_view expected) const {
    return Write(target, bytes, expected);
}

CReplaceResult CAtomicFileWriter::Write(const std::string& targetUtf8, std::string_view bytes,
                                        std::optional<std::string_view> expected) const {
    std::error_code ec;
    const fs::path target = fs::canonical(ToFsPath(targetUtf8), ec);
    if (ec) {
        return Failed(FileErrorReason(ec));
    }
    if (!fs::is_regular_file(target, ec)) {
        return Failed(MakeMessage(MessageId::ReasonNotRegularFile));
    }
    if (const auto why = WhyNotWritable(target)) {
        return Failed(*why);
    }

    const fs::path dir = target.parent_path();
    RemoveLeftoversBeside(target);
    const int createError = At(WriteStep::Create, target);
    const std::optional<TempFile> made =
        createError != 0 ? std::nullopt : CreateUniqueFile(dir, target.filename());
    if (createError != 0) {
        errno = createError;
    }
    if (!made && (errno == EACCES || errno == EPERM)) {
        // The folder takes no new file, but the file itself may be written:
        // the game does so, and so do we, keeping the old bytes to put back.
        return RewriteInPlace(target, bytes, expected);
    }
    if (!made) {
        return Failed(Reason(errno));
    }
    int fd = made->fd;
    const fs::path& temp = made->path;
    // From here on every failure removes the temporary file and leaves the target alone.
    const auto abandon = [&](int error) {
        if (fd >= 0) {
            CloseFile(fd);
        }
        fs::remove(temp, ec);
        return Failed(Reason(error));
    };

    // A failing write stops half-way, as a full disk would.
    const int writeError = At(WriteStep::Write, target);
    if (const int error =
            WriteAll(fd, writeError != 0 ? bytes.substr(0, bytes.size() / 2) : bytes)) {
        return abandon(error);
    }
    if (writeError != 0) {
        return abandon(writeError);
    }
    if (const int error = At(WriteStep::Sync, target)) {
        return abandon(error);
    }
    if (SyncData(fd) != 0) {
        return abandon(errno);
    }
    if (const int error = At(WriteStep::OnDisk, target)) {
        return abandon(error);
    }
    // Only now, with the bytes on the disk, does the file take the original's
    // owner and mode: until then it keeps mkstemp's 0600.
    const std::optional<Access> access =
        CopyAccess(fd, target, At(WriteStep::CopyAcl, target) != 0);
    if (SyncFile(fd) != 0) {
        return abandon(errno);
    }
    const auto ours = IdentityOf(temp);
    const int closed = CloseFile(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(errno);
    }
    // A quick look first, which spares the exchange when the file has
    // plainly changed (its bytes, or its owner or mode since the new file
    // copied them); the exchange's own check below is the one that counts.
    if (expected && (!StillHolds(target, *expected) || (access && AccessOf(target) != access))) {
        fs::remove(temp, ec);
        return Changed();
    }
    // The exchange gives the name to the new file; other names stay with the old one.
    const std::uintmax_t links = LinkCount(target);
    if (const int error = At(WriteStep::Checked, target)) {
        return abandon(error);
    }
    Exchange exchange;
    exchange.error = At(WriteStep::Exchange, target);
    if (exchange.error == 0) {
        exchange = ExchangeFiles(temp, target);
    }
    if (exchange.error == EEXIST) {
        // Another program's new file took the name while the exchange ran.
        fs::remove(temp, ec);
        return Changed();
    }
    if (exchange.error != 0 && !ExchangeUnavailable(exchange.error)) {
        return abandon(exchange.error);
    }
    if (exchange.error != 0) {
        // No exchange on this file system: the rename, right after the check
        // above. A write that lands between the two is lost.
        fs::rename(temp, target, ec);
        if (ec) {
            return abandon(ec.value());
        }
    } else {
        At(WriteStep::Exchanged, target);
        const fs::path& displaced = exchange.displaced;
        // What went out must be what the caller read, with the owner and mode
        // that the new file copied; else another program wrote it meanwhile.
        if (expected &&
            (!StillHolds(displaced, *expected) || (access && AccessOf(displaced) != access))) {
            // Back in place, unless a newer write took the name since: the
            // newest write is never swapped out.
            if (StillHolds(target, bytes) && (!ours || IdentityOf(target) == ours)) {
                At(WriteStep::PuttingBack, target);
                const Exchange back = ExchangeFiles(displaced, target);
                if (back.error != 0) {
                    Fallback(back.error, displaced, target);
                } else if (!StillHolds(back.displaced, bytes) ||
                           (ours && IdentityOf(back.displaced) != ours)) {
                    // A write that took the name between that check and the
                    // exchange back came out with it: it goes in again, and
                    // the older file out.
                    GiveName(back.displaced, target);
                } else {
                    fs::remove(back.displaced, ec);
                }
            } else {
                fs::remove(displaced, ec);
            }
            SyncFolder(dir);
            return Changed();
        }
        fs::remove(displaced, ec);
    }
    SyncFolder(dir);
    CReplaceResult result;
    result.replaced = true;
    result.otherNames = links > 1 ? links - 1 : 0;
    return result;
}

int CAtomicFileWriter::At(WriteStep step, const fs::path& target) const {
    return m_steps ? m_steps->At(step, FromFsPath(target)) : 0;
}

CReplaceResult CAtomicFileWriter::RewriteInPlace(const fs::path& target, std::string_view bytes,
                                                 std::optional<std::string_view> expected) const {
    int fd = OpenForRewrite(target);
    if (fd < 0) {
        return Failed(Reason(errno));
    }
    CRewriteJournal journal;
    const auto fail = [&](int error) {
        CloseFile(fd);
        return Failed(Reason(error));
    };
    if (const int error = At(WriteStep::OnDisk, target)) {
        return fail(error);
    }
    // What the file holds now is what goes back if the rewrite fails, and what
    // must still be what the caller read.
    const std::size_t limit =
        expected ? expected->size() + 1 : std::numeric_limits<std::size_t>::max();
    const ReadBytes read = ReadUpTo(fd, limit);
    if (read.error != 0) {
        return fail(read.error);
    }
    const std::string& old = read.bytes;
    if (expected && old != *expected) {
        CloseFile(fd);
        return Changed();
    }
    // The old bytes and the new go to the journal, on the disk, before the
    // file is touched: a kill from here on is settled at the next start.
    if (!m_journalFolder.empty()) {
        if (const int error = journal.Begin(m_journalFolder, FromFsPath(target), old, bytes)) {
            CloseFile(fd);
            return Failed(
                MakeMessage(MessageId::ReasonJournalNotWritten, m_journalFolder, Reason(error)));
        }
    }
    if (const int error = At(WriteStep::JournalWritten, target)) {
        journal.Finish();
        return fail(error);
    }
    // Read again as late as can be, now that the journal took its time: a
    // write that lands after this one is still overwritten, as the file has
    // no second name to exchange with.
    if (!SeekToStart(fd)) {
        journal.Finish();
        return fail(errno);
    }
    const ReadBytes again = ReadUpTo(fd, old.size() + 1);
    if (again.error != 0 || again.bytes != old) {
        journal.Finish();
        CloseFile(fd);
        return again.error != 0 ? Failed(Reason(again.error)) : Changed();
    }
    // The new bytes in two halves, with a step between, so that a test can
    // see what a kill half-way leaves.
    const auto rewrite = [&](std::string_view content, bool steps) {
        if (!SeekToStart(fd)) {
            return errno;
        }
        const std::string_view head = content.substr(0, content.size() / 2);
        if (const int error = WriteAll(fd, head)) {
            return error;
        }
        if (const int error = steps ? At(WriteStep::HalfWritten, target) : 0) {
            return error;
        }
        if (const int error = WriteAll(fd, content.substr(head.size()))) {
            return error;
        }
        if (const int error = steps ? At(WriteStep::Written, target) : 0) {
            return error;
        }
        return Truncate(fd, content.size()) == 0 ? 0 : errno;
    };
    const int writeError = At(WriteStep::Write, target);
    int error = rewrite(writeError != 0 ? bytes.substr(0, bytes.size() / 2) : bytes, true);
    if (error == 0) {
        error = writeError;
    }
    if (error == 0) {
        error = At(WriteStep::Sync, target);
    }
    if (error == 0 && SyncFile(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = At(WriteStep::Synced, target);
    }
    if (error != 0) {
        // The old bytes back in place; the journal goes only once they are on
        // the disk, else the next start puts them back.
        if (rewrite(old, false) == 0 && SyncFile(fd) == 0) {
            journal.Finish();
        }
        return fail(error);
    }
    journal.Finish();
    if (CloseFile(fd) != 0) {
        return Failed(Reason(errno));
    }
    CReplaceResult result;
    result.replaced = true;
    result.inPlace = true;
    return result;
}

}  // namespace jibeloom
