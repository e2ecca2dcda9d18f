#include "config/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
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
// one can guess in advance, plain writes, and a flush to the disk.
#ifdef _WIN32
int CreateUniqueFile(const fs::path& dir, const fs::path& name, fs::path& created) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            dir / (L"." + name.wstring() + L"." + std::to_wstring(random()) + L".tmp");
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
void CopyModeAndOwner(int, const fs::path&) {}  // only the read-only flag, checked above
void SyncFolder(const fs::path&) {}
#else
int CreateUniqueFile(const fs::path& dir, const fs::path& name, fs::path& created) {
    std::string pattern = (dir / ("." + name.string() + ".XXXXXX")).string();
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
void CopyModeAndOwner(int fd, const fs::path& original) {
    struct stat st {};
    if (stat(original.c_str(), &st) == 0) {
        if (fchmod(fd, st.st_mode & 07777) != 0) {
            // Keeps mkstemp's owner-only mode: safe, if stricter than before.
        }
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only root may give a file away; everyone else keeps their own file.
        }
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

    CopyModeAndOwner(fd, target);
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
