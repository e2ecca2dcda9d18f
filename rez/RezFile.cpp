/*
 * Opens a regular file for reading and serves byte ranges from it, over the C runtime on Windows
 * and over POSIX descriptors elsewhere. Open() releases what was held, checks the path, opens it,
 * then checks the opened handle again before keeping it with its size. That size bounds ReadAt()
 * from then on. A failed Open() leaves the object closed, with the not-a-file flag or the error
 * number telling why.
 */
#include "rez/RezFile.h"

#include <cerrno>

#include "config/GamePath.h"

#ifdef _WIN32
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace jibeloom {

RezFile::~RezFile() {
    Close();
}

#ifdef _WIN32

bool RezFile::Open(const std::string& path) {
    Close();
    const std::wstring name = ToFsPath(path).wstring();
    // A device name or a pipe is refused before it is opened.
    struct _stat64 st {};
    if (_wstat64(name.c_str(), &st) == 0 && (st.st_mode & _S_IFREG) == 0) {
        m_bNotAFile = true;
        return false;
    }
    FILE* file = _wfopen(name.c_str(), L"rb");
    if (file == nullptr) {
        m_nOpenError = errno;
        return false;
    }
    // The handle itself is checked, since the path may have come to name something else after the
    // first look.
    if (_fstat64(_fileno(file), &st) != 0 || (st.st_mode & _S_IFREG) == 0) {
        m_bNotAFile = true;
        fclose(file);
        return false;
    }
    setvbuf(file, nullptr, _IONBF, 0);
    m_pFile = file;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Also clears the outcome of the last Open(), so the flag and the error number must be read before
// this.
void RezFile::Close() {
    if (m_pFile != nullptr) {
        fclose(static_cast<FILE*>(m_pFile));
        m_pFile = nullptr;
    }
    m_nSize = 0;
    m_bNotAFile = false;
    m_nOpenError = 0;
}

bool RezFile::IsOpen() const {
    return m_pFile != nullptr;
}

std::size_t RezFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_pFile == nullptr || position >= m_nSize) {
        return 0;
    }
    // Subtracting cannot wrap, as position is below m_nSize here, while position + count could.
    // With size 100, position 90 and count 20, ten bytes are read.
    if (count > m_nSize - position) {
        count = static_cast<std::size_t>(m_nSize - position);
    }
    FILE* file = static_cast<FILE*>(m_pFile);
    if (_fseeki64(file, static_cast<__int64>(position), SEEK_SET) != 0) {
        return 0;
    }
    return fread(buffer, 1, count, file);
}

#else

bool RezFile::Open(const std::string& path) {
    Close();
    const std::string name = ToFsPath(path).native();
    // Opening a FIFO for reading waits for a writer, and opening a device can
    // act on it: neither is opened at all.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_bNotAFile = true;
        return false;
    }
    // Non-blocking, in case something else was put in its place since.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_nOpenError = errno;
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_bNotAFile = true;
        ::close(fd);
        return false;
    }
    // Only O_NONBLOCK is dropped; if the flags cannot be read, the descriptor is kept as it is.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    m_fd = fd;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void RezFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_nSize = 0;
    m_bNotAFile = false;
    m_nOpenError = 0;
}

bool RezFile::IsOpen() const {
    return m_fd >= 0;
}

std::size_t RezFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_fd < 0 || position >= m_nSize) {
        return 0;
    }
    if (count > m_nSize - position) {
        count = static_cast<std::size_t>(m_nSize - position);
    }
    std::size_t done = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    // pread() may give less than asked: with 100 wanted and 60 read, the next turn asks for 40 at
    // position + 60.
    while (done < count) {
        const ssize_t got =
            ::pread(m_fd, out + done, count - done, static_cast<off_t>(position + done));
        // A signal came before anything was read, so the same range is tried again.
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

#endif

}  // namespace jibeloom
