#include "rez/RezFile.h"

#include <cerrno>

#include "config/GamePath.h"

#ifdef _WIN32
#include <stdio.h>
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
    FILE* file = _wfopen(ToFsPath(path).c_str(), L"rb");
    if (file == nullptr) {
        return false;
    }
    struct _stat64 st {};
    if (_fstat64(_fileno(file), &st) != 0 || (st.st_mode & _S_IFREG) == 0) {
        fclose(file);
        return false;
    }
    setvbuf(file, nullptr, _IONBF, 0);
    m_pFile = file;
    m_nSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void RezFile::Close() {
    if (m_pFile != nullptr) {
        fclose(static_cast<FILE*>(m_pFile));
        m_pFile = nullptr;
    }
    m_nSize = 0;
}

bool RezFile::IsOpen() const {
    return m_pFile != nullptr;
}

std::size_t RezFile::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (m_pFile == nullptr || position >= m_nSize) {
        return 0;
    }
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
    const int fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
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

#endif

}  // namespace jibeloom
