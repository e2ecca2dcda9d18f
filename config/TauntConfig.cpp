#include "config/TauntConfig.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

#include "base/FsPath.h"
#include "config/GamePath.h"
#include "config/TauntText.h"

namespace jibeloom {

namespace fs = std::filesystem;

namespace {

CMessage TooLarge(MessageId what, std::uintmax_t size, std::uintmax_t limit) {
    return MakeMessage(what, MessageBytes{size}, MessageBytes{limit});
}

// A file's whole content, or why it could not be read.
struct FileBytes {
    std::optional<std::string> bytes;
    CMessage reason;  // without bytes
};

FileBytes Unread(CMessage reason) {
    return {std::nullopt, std::move(reason)};
}

// Only regular files are read, so a pipe or device in the file's place cannot
// hang or flood us, and never more than `limit` bytes, even from a file that
// grows meanwhile.
FileBytes ReadFileBytes(const std::string& path, std::uintmax_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(ToFsPath(path), ec)) {
        return Unread(ec ? FileErrorReason(ec) : MakeMessage(MessageId::ReasonNotRegularFile));
    }
    const std::uintmax_t size = fs::file_size(ToFsPath(path), ec);
    if (!ec && size > limit) {
        return Unread(TooLarge(MessageId::ReasonSizeOverLimit, size, limit));
    }
    errno = 0;
    std::ifstream in(ToFsPath(path), std::ios::binary);
    if (!in) {
        // The streams give no reason of their own; the C library's open left its own.
        return Unread(errno != 0 ? FileErrorReason(errno)
                                 : MakeMessage(MessageId::ReasonCannotOpen));
    }
    std::string bytes;
    if (!ec) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) {
            return Unread(MakeMessage(MessageId::ReasonOverLimit, MessageBytes{limit}));
        }
    }
    if (in.bad()) {
        return Unread(MakeMessage(MessageId::ReasonCannotRead));
    }
    return {std::move(bytes), {}};
}

// How often a save reads the file again when another program wrote it while
// the save was under way. The game writes it once, as it exits.
constexpr int kSaveAttempts = 5;

// The pauses of all the waits of one save together.
constexpr int kSettlePauses = static_cast<int>(kSettleLimit / kSettleInterval);

// What tells whether a file changed while it was read.
struct FileStamp {
    std::uintmax_t size = 0;
    fs::file_time_type time;

    bool operator==(const FileStamp&) const = default;
};

#ifdef _WIN32
// The C library's stat, which std::filesystem reads times with here, gives
// whole seconds: far too coarse to tell a file changed a moment ago.
std::optional<FileStamp> StampOf(const std::string& path) {
    // Through a handle, so that a symbolic link is followed to its file; one
    // that asks for no access, so that it never stands in the game's way.
    const HANDLE file = CreateFileW(ToFsPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) {
        return std::nullopt;
    }
    // FILETIME counts 100 ns from 1601; the system clock's epoch is 1970.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;
    const auto ticks =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    const std::chrono::sys_time<Ticks> written{Ticks(ticks - kTicksTo1970)};
    FileStamp stamp;
    stamp.size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    stamp.time = std::chrono::time_point_cast<fs::file_time_type::duration>(
        std::chrono::file_clock::from_sys(written));
    return stamp;
}
#else
std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.size = fs::file_size(ToFsPath(path), ec);
    if (!ec) {
        stamp.time = fs::last_write_time(ToFsPath(path), ec);
    }
    return ec ? std::nullopt : std::optional<FileStamp>(stamp);
}
#endif

}  // namespace

void CTauntConfig::ReadConfigFile(const std::string& gameFolder, MessageId verb,
                                  ReadResult& result) const {
    const auto fail = [&result, verb](std::string_view name, CMessage reason) {
        result.error = MakeMessage(verb, name, std::move(reason));
    };
    // Without a folder the bare name would resolve against whatever folder we
    // were started from, which may hold some other game's file.
    if (gameFolder.empty()) {
        fail(kGameConfigName, MakeMessage(MessageId::ReasonNoGameFolder));
        return;
    }
    // A save rewrites the file that a load reads; a missing one is not created.
    const CFolderLookup lookup = LookUpInFolderNoCase(gameFolder, kGameConfigName);
    if (!lookup.path) {
        // A folder that could not be looked in may well hold the file.
        result.foundFile = static_cast<bool>(lookup.error);
        fail(kGameConfigName, lookup.error ? FileErrorReason(lookup.error)
                                           : MakeMessage(MessageId::ReasonNotInGameFolder));
        return;
    }
    result.foundFile = true;
    const std::string& path = *lookup.path;
    ConfigFile file{path, FromFsPath(ToFsPath(path).filename()), {}, {}, false};
    const std::optional<FileStamp> before = StampOf(file.path);
    FileBytes read = ReadFileBytes(file.path, m_maxFileBytes);
    if (!read.bytes) {
        fail(file.name, read.reason);
        return;
    }
    file.bytes = std::move(*read.bytes);
    const std::optional<FileStamp> after = StampOf(file.path);
    if (after) {
        file.time = after->time;
    }
    file.steady = before == after && (!after || after->size == file.bytes.size());
    result.file = std::move(file);
}

void CTauntConfig::ReadSettledFile(const std::string& gameFolder, CTauntSlotMask linesRead,
                                   int& pausesLeft, ReadResult& result) const {
    // How long this wait has seen the file stay as it is: what tells a file
    // whose time is no guide (one from a clock ahead of ours).
    std::chrono::milliseconds seenQuiet{0};
    std::optional<ConfigFile> previous;
    for (;;) {
        result = {};
        ReadConfigFile(gameFolder, MessageId::CouldNotWrite, result);
        if (!result.file) {
            return;
        }
        const ConfigFile& file = *result.file;
        const bool same =
            previous && file.steady && previous->time == file.time && previous->bytes == file.bytes;
        seenQuiet = same ? seenQuiet + kSettleInterval : std::chrono::milliseconds{0};
        // Lines that the last read found and this one lacks are most likely
        // still to come: the game writes the whole file anew.
        const std::chrono::milliseconds quiet =
            (linesRead & ~FindTauntLines(file.bytes)).any() ? kSettleQuietLacking : kSettleQuiet;
        if (file.steady &&
            (seenQuiet >= quiet || (file.time && m_pClock->Now() - *file.time >= quiet))) {
            return;
        }
        if (pausesLeft <= 0) {
            result.error = MakeMessage(MessageId::CouldNotWriteStillWriting, file.name);
            result.file.reset();
            return;
        }
        --pausesLeft;
        previous = std::move(result.file);
        m_pClock->Pause(kSettleInterval);
    }
}

CTauntLoadResult CTauntConfig::LoadTaunts(const std::string& gameFolder) const {
    CTauntLoadResult result;
    ReadResult read;
    try {
        ReadConfigFile(gameFolder, MessageId::CouldNotRead, read);
        if (read.file) {
            CTauntSlots slots;
            ReadTauntBytes(read.file->bytes, slots);
            result.taunts = std::move(slots);
            result.lines = FindTauntLines(read.file->bytes);
        } else {
            result.error = std::move(read.error);
        }
    } catch (const std::bad_alloc&) {
        result.taunts.reset();
        result.error = MakeMessage(MessageId::CouldNotRead, kGameConfigName,
                                   MakeMessage(MessageId::ReasonNoMemory));
    }
    result.foundFile = read.foundFile;
    return result;
}

CTauntSaveResult CTauntConfig::SaveTaunts(const std::string& gameFolder,
                                          const CTauntSlots& slots) const {
    return SaveTaunts(gameFolder, slots, CTauntSlotMask().set());
}

CTauntSaveResult CTauntConfig::SaveTaunts(const std::string& gameFolder, const CTauntSlots& slots,
                                          CTauntSlotMask changed, CTauntSlotMask linesRead) const {
    CTauntSaveResult result;
    try {
        Save(gameFolder, slots, changed, linesRead, result);
    } catch (const std::bad_alloc&) {
        result.saved = false;
        result.badSlot.reset();
        result.notes.clear();
        result.taunts.reset();
        result.error = MakeMessage(MessageId::CouldNotWrite, kGameConfigName,
                                   MakeMessage(MessageId::ReasonNoMemory));
    }
    return result;
}

void CTauntConfig::Save(const std::string& gameFolder, const CTauntSlots& slots,
                        CTauntSlotMask changed, CTauntSlotMask linesRead,
                        CTauntSaveResult& result) const {
    // Only the changed slots are written; the others keep their lines as the file has them.
    CTauntSlots wanted;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (changed[slot]) {
            wanted.Slot(slot) = slots.Slot(slot);
        }
    }
    int pausesLeft = kSettlePauses;
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        ReadResult read;
        ReadSettledFile(gameFolder, linesRead, pausesLeft, read);
        if (!read.file) {
            result.error = read.error;
            return;
        }
        const ConfigFile& file = *read.file;
        result.fileName = file.name;
        const CTauntRewrite rewrite = RewriteTauntBytes(file.bytes, wanted);
        if (rewrite.badSlot) {
            result.badSlot = rewrite.badSlot;
            return;
        }
        // An untouched slot is as empty as the file leaves it.
        CTauntSlots inFile;
        ReadTauntBytes(file.bytes, inFile);
        std::vector<CTauntSaveNote> notes;
        for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
            const bool empty = (changed[slot] ? slots : inFile).Slot(slot).empty();
            if (empty && rewrite.hasLine[slot]) {
                notes.push_back({slot, CTauntSaveNote::Kind::EmptyLineKept});
            } else if (!empty && !rewrite.hasLine[slot]) {
                notes.push_back({slot, CTauntSaveNote::Kind::NoLine});
            }
        }
        if (m_bAllValuesOrNothing) {
            std::vector<CTauntSaveNote> unsaved;
            std::copy_if(notes.begin(), notes.end(), std::back_inserter(unsaved),
                         [](const CTauntSaveNote& note) {
                             return note.kind == CTauntSaveNote::Kind::NoLine;
                         });
            if (!unsaved.empty()) {
                result.notes = std::move(unsaved);
                return;
            }
        }
        // Nothing to change: leave the file alone, its time stamp included.
        if (rewrite.changedLines == 0) {
            CAtomicFileWriter::RemoveLeftovers(file.path);
        } else if (rewrite.bytes.size() > m_maxFileBytes) {
            result.error = MakeMessage(
                MessageId::CouldNotWrite, file.name,
                TooLarge(MessageId::ReasonWouldBeOverLimit, rewrite.bytes.size(), m_maxFileBytes));
            return;
        } else if (const CReplaceResult replace =
                       m_writer.Replace(file.path, rewrite.bytes, file.bytes);
                   !replace.replaced) {
            if (replace.changed) {
                continue;  // read again, and put the slots into what the other program wrote
            }
            result.error =
                MakeMessage(MessageId::CouldNotWrite, file.name,
                            replace.error.value_or(MakeMessage(MessageId::ReasonCannotWrite)));
            return;
        } else {
            result.rewrittenInPlace = replace.inPlace;
            result.otherNames = replace.otherNames;
        }
        CTauntSlots now;
        ReadTauntBytes(rewrite.changedLines == 0 ? file.bytes : rewrite.bytes, now);
        result.taunts = std::move(now);
        result.lines = FindTauntLines(file.bytes);
        result.saved = true;
        result.notes = std::move(notes);
        return;
    }
    result.error = MakeMessage(MessageId::CouldNotWriteKeptChanging, result.fileName);
}

}  // namespace jibeloom
