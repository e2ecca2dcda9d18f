#include "config/RewriteJournal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "base/FileIo.h"
#include "base/FsPath.h"
#include "config/GamePath.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "JIBELOOM REWRITE JOURNAL 1\n";
constexpr std::string_view kNamePrefix = "rewrite-";
constexpr std::string_view kNameSuffix = ".journal";
constexpr std::size_t kNameDigits = 16;
// Far beyond two copies of the largest autoexec.cfg that is ever rewritten.
constexpr std::uint64_t kMaxJournalBytes = std::uint64_t{1} << 30;

// FNV-1a, 64 bits: tells a journal or a copy of bytes that a crash cut short,
// not a forgery.
std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

bool IsJournalName(const std::string& name) {
    if (name.size() != kNamePrefix.size() + kNameDigits + kNameSuffix.size() ||
        name.compare(0, kNamePrefix.size(), kNamePrefix) != 0 ||
        name.compare(name.size() - kNameSuffix.size(), kNameSuffix.size(), kNameSuffix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kNamePrefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(kNameSuffix.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What a journal holds.
struct Record {
    std::string target;
    std::string oldBytes;
    std::string newBytes;
};

std::string Encode(const std::string& target, std::string_view oldBytes,
                   std::string_view newBytes) {
    std::string out(kMagic);
    const auto field = [&out](std::string_view name, std::string_view bytes, bool hashed) {
        out += name;
        out += ' ';
        out += std::to_string(bytes.size());
        if (hashed) {
            out += ' ';
            out += Hex(Hash(bytes));
        }
        out += '\n';
        out += bytes;
        out += '\n';
    };
    field("target", target, false);
    field("old", oldBytes, false);
    field("new", newBytes, true);
    out += "end " + Hex(Hash(out)) + "\n";
    return out;
}

// The record, or nothing when the journal is not whole (a kill while it was written).
std::optional<Record> Decode(std::string_view in) {
    std::size_t at = 0;
    const auto literal = [&](std::string_view text) {
        if (in.substr(at, text.size()) != text) {
            return false;
        }
        at += text.size();
        return true;
    };
    const auto number = [&](std::uint64_t& value) {
        const std::size_t start = at;
        value = 0;
        while (at < in.size() && in[at] >= '0' && in[at] <= '9' && at - start < 12) {
            value = value * 10 + static_cast<std::uint64_t>(in[at] - '0');
            ++at;
        }
        return at > start;
    };
    const auto hex = [&](std::string& text) {
        if (in.size() - at < 16) {
            return false;
        }
        text = std::string(in.substr(at, 16));
        at += 16;
        return true;
    };
    const auto field = [&](std::string_view name, std::string& bytes, bool hashed) {
        std::uint64_t size = 0;
        std::string hash;
        if (!literal(name) || !literal(" ") || !number(size) ||
            (hashed && (!literal(" ") || !hex(hash))) || !literal("\n") || size > in.size() - at) {
            return false;
        }
        bytes = std::string(in.substr(at, static_cast<std::size_t>(size)));
        at += static_cast<std::size_t>(size);
        return literal("\n") && (!hashed || hash == Hex(Hash(bytes)));
    };
    Record record;
    if (!literal(kMagic) || !field("target", record.target, false) ||
        !field("old", record.oldBytes, false) || !field("new", record.newBytes, true)) {
        return std::nullopt;
    }
    const std::string_view body = in.substr(0, at);
    std::string check;
    if (!literal("end ") || !hex(check) || !literal("\n") || at != in.size() ||
        check != Hex(Hash(body))) {
        return std::nullopt;
    }
    return record;
}

// The platform's few differences: a journal open for us alone (locked, so
// that a start elsewhere leaves it to us), a flush, a cut, a removal.
#ifdef _WIN32
// Opened without sharing: no other process can open it while we hold it.
int CreateLocked(const fs::path& path) {
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
              _SH_DENYRW, _S_IREAD | _S_IWRITE);
    return fd;
}
// -1 with `held` set when a running process has it open.
int OpenLocked(const fs::path& path, bool& held) {
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT, _SH_DENYRW, 0);
    held = fd < 0 && errno == EACCES;
    return fd;
}
int OpenTarget(const fs::path& path, bool write) {
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), (write ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT,
              _SH_DENYNO, 0);
    return fd;
}
int Sync(int fd) {
    return _commit(fd);
}
int Cut(int fd, std::uint64_t size) {
    return _chsize_s(fd, static_cast<long long>(size)) == 0 ? 0 : -1;
}
bool Rewind(int fd) {
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}
long ReadSome(int fd, char* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>((std::min)(size, std::size_t{1} << 30)));
}
void CloseFd(int fd) {
    _close(fd);
}
// Open files cannot be removed here: closed first, after being emptied, so
// that a start that opens it in between finds nothing to settle.
void RemoveOpen(int& fd, const fs::path& path) {
    Cut(fd, 0);
    CloseFd(fd);
    fd = -1;
    std::error_code ec;
    fs::remove(path, ec);
}
void SyncFolder(const fs::path&) {}
void MakeOwnerOnly(const fs::path&) {}  // the user's own profile folder already is
#else
int CreateLocked(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
        return -1;
    }
    return fd;
}
int OpenLocked(const fs::path& path, bool& held) {
    held = false;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        held = errno == EWOULDBLOCK;
        close(fd);
        return -1;
    }
    return fd;
}
int OpenTarget(const fs::path& path, bool write) {
    const int fd = open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
int Sync(int fd) {
    return fsync(fd);
}
int Cut(int fd, std::uint64_t size) {
    return ftruncate(fd, static_cast<off_t>(size));
}
bool Rewind(int fd) {
    return lseek(fd, 0, SEEK_SET) == 0;
}
long ReadSome(int fd, char* data, std::size_t size) {
    return read(fd, data, size);
}
void CloseFd(int fd) {
    close(fd);
}
// Removed while still locked, and emptied first: a start that opened it just
// before finds nothing to settle once it gets the lock.
void RemoveOpen(int& fd, const fs::path& path) {
    Cut(fd, 0);
    unlink(path.c_str());
    close(fd);
    fd = -1;
}
void SyncFolder(const fs::path& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}
void MakeOwnerOnly(const fs::path& dir) {
    chmod(dir.c_str(), 0700);
}
#endif

// The whole file from its start, at most `limit` bytes; nothing on a read
// error or when there is more.
std::optional<std::string> ReadAll(int fd, std::uint64_t limit) {
    if (!Rewind(fd)) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    while (true) {
        const long n = ReadSome(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            return std::nullopt;
        }
    }
}

// The file is what a rewrite from `oldBytes` to `newBytes` leaves when cut
// short: the new bytes' head, then the old bytes from there on (or only the
// new bytes' head, where it reaches past the old bytes' end). A kill while
// the old bytes were being put back leaves the old bytes' head before that:
// so the bytes that differ from the old ones lie in one stretch, which holds
// the new bytes, and past the old bytes' end come only new ones.
bool IsTornBetween(std::string_view file, std::string_view oldBytes, std::string_view newBytes) {
    if (file.size() < oldBytes.size() ||
        file.size() > (std::max)(oldBytes.size(), newBytes.size())) {
        return false;
    }
    const std::size_t oldEnd = oldBytes.size();
    if (file.size() > oldEnd &&
        file.substr(oldEnd) != newBytes.substr(oldEnd, file.size() - oldEnd)) {
        return false;
    }
    std::size_t from = 0;
    while (from < oldEnd && file[from] == oldBytes[from]) {
        ++from;
    }
    std::size_t to = oldEnd;
    while (to > from && file[to - 1] == oldBytes[to - 1]) {
        --to;
    }
    return from == to || (to <= newBytes.size() &&
                          file.substr(from, to - from) == newBytes.substr(from, to - from));
}

// Puts `bytes` back into the file over whatever it holds; 0 or the errno value.
int RewriteWith(int fd, std::string_view bytes) {
    if (!Rewind(fd)) {
        return errno;
    }
    if (const int error = WriteAll(fd, bytes.data(), bytes.size())) {
        return error;
    }
    if (Cut(fd, bytes.size()) != 0 || Sync(fd) != 0) {
        return errno;
    }
    return 0;
}

CJournalSettled Settle(const Record& record) {
    CJournalSettled settled;
    settled.target = record.target;
    int fd = OpenTarget(ToFsPath(record.target), true);
    // One that may not be written now (made read-only, or on a file system
    // mounted read-only after a crash) is still looked at: a torn one keeps
    // its journal until the old bytes can go back.
    int writeError = 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writeError = errno;
        fd = OpenTarget(ToFsPath(record.target), false);
    }
    if (fd < 0) {
        if (writeError != 0) {
            settled.outcome = CJournalSettled::Outcome::NotRolledBack;
            settled.reason = FileErrorReason(writeError);
        }
        // Else gone, or no file any more: nothing of ours to put back.
        return settled;
    }
    const std::uint64_t limit = (std::max)(record.oldBytes.size(), record.newBytes.size());
    const std::optional<std::string> file = ReadAll(fd, limit);
    if (file && *file == record.newBytes) {
        settled.outcome = CJournalSettled::Outcome::Finished;
    } else if (file && IsTornBetween(*file, record.oldBytes, record.newBytes)) {
        const int error = *file == record.oldBytes ? 0
                          : writeError != 0        ? writeError
                                                   : RewriteWith(fd, record.oldBytes);
        settled.outcome = error == 0 ? CJournalSettled::Outcome::RolledBack
                                     : CJournalSettled::Outcome::NotRolledBack;
        if (error != 0) {
            settled.reason = FileErrorReason(error);
        }
    }
    CloseFd(fd);
    return settled;
}

}  // namespace

CRewriteJournal::~CRewriteJournal() {
    Close();
}

CRewriteJournal::CRewriteJournal(CRewriteJournal&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

CRewriteJournal& CRewriteJournal::operator=(CRewriteJournal&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void CRewriteJournal::Close() {
    if (m_fd >= 0) {
        CloseFd(m_fd);
        m_fd = -1;
    }
}

int CRewriteJournal::Begin(const std::string& folderUtf8, const std::string& target,
                           std::string_view oldBytes, std::string_view newBytes) {
    Close();
    const fs::path folder = ToFsPath(folderUtf8);
    std::error_code ec;
    if (fs::create_directories(folder, ec)) {
        MakeOwnerOnly(folder);
    }
    if (ec) {
        return ec.value();
    }
    std::random_device random;
    fs::path path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::uint64_t number = (std::uint64_t{random()} << 32) ^ random();
        path = folder / (std::string(kNamePrefix) + Hex(number) + std::string(kNameSuffix));
        fd = CreateLocked(path);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    const std::string journal = Encode(target, oldBytes, newBytes);
    int error = WriteAll(fd, journal.data(), journal.size());
    if (error == 0 && Sync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        RemoveOpen(fd, path);
        return error;
    }
    SyncFolder(folder);
    m_fd = fd;
    m_path = FromFsPath(path);
    return 0;
}

void CRewriteJournal::Finish() {
    if (m_fd >= 0) {
        RemoveOpen(m_fd, ToFsPath(m_path));
    }
}

CMessage CJournalSettled::Message() const {
    switch (outcome) {
        case Outcome::Finished:
            return MakeMessage(MessageId::InterruptedSaveReached, target);
        case Outcome::RolledBack:
            return MakeMessage(MessageId::InterruptedSaveRestored, target);
        case Outcome::Kept:
            return MakeMessage(MessageId::InterruptedSaveChangedSince, target);
        case Outcome::NotRolledBack:
            return MakeMessage(MessageId::InterruptedSaveNotRestored, target, reason);
    }
    return MakeMessage(MessageId::InterruptedSaveChangedSince, target);
}

std::vector<CJournalSettled> SettleRewriteJournals(const std::string& folderUtf8) {
    std::vector<CJournalSettled> settled;
    const fs::path folder = ToFsPath(folderUtf8);
    // Older than any rewrite takes from its journal's start to its first byte.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::vector<fs::path> journals;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsJournalName(FromFsPath(it->path().filename()))) {
            journals.push_back(it->path());
        }
    }
    std::sort(journals.begin(), journals.end());
    for (const fs::path& path : journals) {
        bool held = false;
        int fd = OpenLocked(path, held);
        if (fd < 0) {
            continue;  // a running process rewrites its file, or it is not ours to open
        }
        const std::optional<std::string> bytes = ReadAll(fd, kMaxJournalBytes);
        const std::optional<Record> record = bytes ? Decode(*bytes) : std::nullopt;
        if (!record) {
            std::error_code timeEc;
            const auto written = fs::last_write_time(path, timeEc);
            if (!timeEc && written <= cutoff) {
                RemoveOpen(fd, path);
            } else {
                CloseFd(fd);
            }
            continue;
        }
        CJournalSettled one = Settle(*record);
        if (one.outcome == CJournalSettled::Outcome::NotRolledBack) {
            CloseFd(fd);  // for the next start to try again
        } else {
            RemoveOpen(fd, path);
        }
        settled.push_back(std::move(one));
    }
    return settled;
}

}  // namespace jibeloom
