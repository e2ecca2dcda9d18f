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

#ifdef _WIN32
// One call moves at most this much: the system counts in an int.
constexpr std::size_t kMaxCall = std::size_t{1} << 30;

int CloseFd(int fd) {
    return _close(fd);
}
#else
int CloseFd(int fd) {
    return ::close(fd);
}
#endif

}  // namespace

InputFile::~InputFile() {
    Close();
}

void InputFile::Close() {
    if (m_fd >= 0) {
        CloseFd(m_fd);
        m_fd = -1;
    }
    m_nSize = 0;
    m_bNotAFile = false;
    m_nOpenError = 0;
}

#ifdef _WIN32

bool InputFile::Open(const std::filesystem::path& path) {
    Close();
    // A device name or a pipe is refused before it is opened.
    struct _stat64 st {};
    if (_wstat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFREG) == 0) {
        m_bNotAFile = true;
        return false;
    }
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        m_nOpenError = errno;
        return false;
    }
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFREG) == 0) {
        m_bNotAFile = true;
        _close(fd);
        return false;
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

std::size_t InputFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_fd < 0 || position >= m_nSize) {
        return 0;
    }
    if (count > m_nSize - position) {
        count = static_cast<std::size_t>(m_nSize - position);
    }
    // No positioned read here: seek, then read. A file is used by one thread.
    if (_lseeki64(m_fd, static_cast<__int64>(position), SEEK_SET) < 0) {
        return 0;
    }
    std::size_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (done < count) {
        const std::size_t want = count - done < kMaxCall ? count - done : kMaxCall;
        const int got = _read(m_fd, out + done, static_cast<unsigned>(want));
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
        const std::size_t want = count < kMaxCall ? count : kMaxCall;
        const int written = _write(fd, from, static_cast<unsigned>(want));
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        from += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

#else

bool InputFile::Open(const std::filesystem::path& path) {
    Close();
    // Opening a FIFO for reading waits for a writer, and opening a device can
    // act on it: neither is opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_bNotAFile = true;
        return false;
    }
    // Non-blocking, in case something else was put in its place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_nOpenError = errno;
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_bNotAFile = true;
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return true;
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
        const ssize_t got =
            ::pread(m_fd, out + done, count - done, static_cast<off_t>(position + done));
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
        const ssize_t written = ::write(fd, from, count);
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

#endif

}  // namespace jibeloom
