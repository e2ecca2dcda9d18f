#include "base/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jibeloom {

namespace {

// What differs between the systems, one call each.
#ifdef _WIN32

using Status = struct _stat64;
// One call moves at most this much: the system counts in an int.
constexpr std::size_t kMaxCall = std::size_t{1} << 30;

std::size_t CallSize(std::size_t count) {
    return count < kMaxCall ? count : kMaxCall;
}
int StatusOf(const std::filesystem::path& path, Status& status) {
    return _wstat64(path.c_str(), &status);
}
int StatusOf(int fd, Status& status) {
    return _fstat64(fd, &status);
}
bool IsRegular(const Status& status) {
    return (status.st_mode & _S_IFREG) != 0;
}
int OpenToRead(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int CloseFd(int fd) {
    return _close(fd);
}
// No positioned read here: seek, then read. A file is used by one thread.
long ReadSomeAt(int fd, std::uint64_t position, unsigned char* buffer, std::size_t count) {
    if (_lseeki64(fd, static_cast<__int64>(position), SEEK_SET) < 0) {
        return -1;
    }
    return _read(fd, buffer, static_cast<unsigned>(CallSize(count)));
}
long WriteSome(int fd, const unsigned char* data, std::size_t count) {
    return _write(fd, data, static_cast<unsigned>(CallSize(count)));
}

#else

using Status = struct stat;

int StatusOf(const std::filesystem::path& path, Status& status) {
    return ::stat(path.c_str(), &status);
}
int StatusOf(int fd, Status& status) {
    return ::fstat(fd, &status);
}
bool IsRegular(const Status& status) {
    return S_ISREG(status.st_mode);
}
// Non-blocking, so that a FIFO put in the file's place since its status was
// taken cannot hold the open up; reads then block as usual.
int OpenToRead(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}
int CloseFd(int fd) {
    return ::close(fd);
}
long ReadSomeAt(int fd, std::uint64_t position, unsigned char* buffer, std::size_t count) {
    return ::pread(fd, buffer, count, static_cast<off_t>(position));
}
long WriteSome(int fd, const unsigned char* data, std::size_t count) {
    return ::write(fd, data, count);
}

#endif

}  // namespace

InputFile::~InputFile() {
    Close();
}

FileOpenResult InputFile::Open(const std::filesystem::path& path) {
    Close();
    const FileOpenResult notAFile{false, true, 0};
    // Opening a FIFO for reading waits for a writer, and opening a device can
    // act on it: neither is opened at all.
    Status status{};
    if (StatusOf(path, status) == 0 && !IsRegular(status)) {
        return notAFile;
    }
    const int fd = OpenToRead(path);
    if (fd < 0) {
        return {false, false, errno};
    }
    if (StatusOf(fd, status) != 0 || !IsRegular(status)) {
        CloseFd(fd);
        return notAFile;
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(status.st_size);
    return {true, false, 0};
}

void InputFile::Close() {
    if (m_fd >= 0) {
        CloseFd(m_fd);
        m_fd = -1;
    }
    m_nSize = 0;
}

std::size_t InputFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_fd < 0 || position >= m_nSize) {
        return 0;
    }
    if (count > m_nSize - position) {
        count = static_cast<std::size_t>(m_nSize - position);
    }
    std::size_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (done < count) {
        const long got = ReadSomeAt(m_fd, position + done, out + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // the file shrank or cannot be read: the caller sees a short count
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

int WriteAll(int fd, const void* data, std::size_t count) {
    const auto* from = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const long written = WriteSome(fd, from, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        from += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace jibeloom
