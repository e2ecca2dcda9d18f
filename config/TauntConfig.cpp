#include "config/TauntConfig.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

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
    ConfigFile file{path, FromFsPath(ToFsPath(path).filename()), {}};
    FileBytes read = ReadFileBytes(file.path, m_maxFileBytes);
    if (!read.bytes) {
        fail(file.name, read.reason);
        return;
    }
    file.bytes = std::move(*read.bytes);
    result.file = std::move(file);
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
                                          CTauntSlotMask changed) const {
    CTauntSaveResult result;
    try {
        Save(gameFolder, slots, changed, result);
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
                        CTauntSlotMask changed, CTauntSaveResult& result) const {
    // Only the changed slots are written; the others keep their lines as the file has them.
    CTauntSlots wanted;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (changed[slot]) {
            wanted.Slot(slot) = slots.Slot(slot);
        }
    }
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        ReadResult read;
        ReadConfigFile(gameFolder, MessageId::CouldNotWrite, read);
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
        result.saved = true;
        result.notes = std::move(notes);
        return;
    }
    result.error = MakeMessage(MessageId::CouldNotWriteKeptChanging, result.fileName);
}

}  // namespace jibeloom
