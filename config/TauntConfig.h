#pragma once
// Reads the twelve taunt slots from the game's autoexec.cfg and writes them
// back into their lines, leaving every other byte of the file as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Message.h"
#include "config/AtomicFileWriter.h"
#include "config/TauntSlots.h"

namespace jibeloom {

// The largest autoexec.cfg read or written: far beyond any real one, and small
// enough that the file and its rewrite always fit in memory.
inline constexpr std::uintmax_t kMaxTauntFileBytes = std::uintmax_t{256} << 20;

// What a load gives: the slots, or why there are none.
struct CTauntLoadResult {
    // Every slot that has a taunt line with a value gets it; the others are
    // empty. Nothing when there is no folder or file or it cannot be read.
    std::optional<CTauntSlots> taunts;
    // Without them: why, naming the file.
    std::optional<CMessage> error;
    // The folder holds the file, or could not be looked in for it. Without
    // taunts it could not be used (too large, unreadable), which is worth
    // telling even where a missing file is not.
    bool foundFile = false;
};

// A slot whose value did not reach the file on a successful save.
struct CTauntSaveNote {
    enum class Kind {
        EmptyLineKept,  // the slot is empty: its line was left as it was
        NoLine,         // the file has no line for the slot: its value was not saved
    };
    std::size_t slot;  // in storage order
    Kind kind;

    bool operator==(const CTauntSaveNote&) const = default;
};

// What a save gives.
struct CTauntSaveResult {
    // True when the file was rewritten or already held those values; false,
    // with the file untouched (and not created), when it is missing,
    // read-only or cannot be replaced, or a slot holds no voice ID.
    bool saved = false;
    // When not saved: why, naming the file. None when badSlot or notes are
    // the reason, which the window says by the slots' captions.
    std::optional<CMessage> error;
    // When not saved: a non-empty slot that holds no voice ID stopped the save.
    std::optional<std::size_t> badSlot;
    // The file's name as found in the game folder, for messages.
    std::string fileName;
    // When saved: each slot whose value did not reach the file, in storage
    // order. When refused for CTauntConfig::Options::allValuesOrNothing: the slots
    // whose values have no line to go to (NoLine notes only).
    std::vector<CTauntSaveNote> notes;
    // When saved: the slots as the file now holds them, as a load would give
    // them: the ones saved, and the others as the file had them when it was
    // written (the game may have changed them since they were read).
    std::optional<CTauntSlots> taunts;
    // When saved: no new file could be made in the folder, so the file was
    // rewritten in place.
    bool rewrittenInPlace = false;
    // When saved: the file's other names (hard links), which keep the old content.
    std::uintmax_t otherNames = 0;
};

class CTauntConfig {
public:
    // How the file is read and saved.
    struct Options {
        // Replaces the file on save; tests give one that fails on purpose.
        CAtomicFileWriter writer;
        // Files larger than this, and rewrites that would be, are refused; tests lower it.
        std::uintmax_t maxFileBytes = kMaxTauntFileBytes;
        // All or nothing: a save in which a slot's value has no line to go to
        // is refused before anything is written, with a NoLine note for each
        // such slot. The command line saves this way.
        bool allValuesOrNothing = false;
        // Jibeloom's state folder (UTF-8), where a rewrite in place keeps its
        // journal (CAtomicFileWriter::SetJournalFolder); empty: the writer's own.
        std::string journalFolder;
    };

    CTauntConfig() = default;
    explicit CTauntConfig(Options options)
        : m_writer(std::move(options.writer)),
          m_maxFileBytes(options.maxFileBytes),
          m_bAllValuesOrNothing(options.allValuesOrNothing) {
        if (!options.journalFolder.empty()) {
            m_writer.SetJournalFolder(std::move(options.journalFolder));
        }
    }

    // The slots that the folder's autoexec.cfg (found whatever its letter
    // case) holds.
    CTauntLoadResult LoadTaunts(const std::string& gameFolder) const;

    // Puts the non-empty slots among `changed` into their taunt lines of the
    // folder's autoexec.cfg, as it is when written: every other line keeps
    // what the file holds then, so a setting or taunt that the game wrote
    // since the file was read stays. Should the file change while it is being
    // saved, the slots go into its new content; when it keeps changing,
    // nothing is saved.
    CTauntSaveResult SaveTaunts(const std::string& gameFolder, const CTauntSlots& taunts,
                                CTauntSlotMask changed) const;
    // All twelve slots.
    CTauntSaveResult SaveTaunts(const std::string& gameFolder, const CTauntSlots& taunts) const;

private:
    struct ConfigFile {
        std::string path;   // as found, in the file's own letter case
        std::string name;   // its file name, for messages
        std::string bytes;  // its whole content
    };
    struct ReadResult {
        std::optional<ConfigFile> file;
        std::optional<CMessage> error;  // without a file: "Could not <verb> ..."
        bool foundFile = false;
    };

    // Finds the folder's autoexec.cfg and reads it whole; on failure gives a
    // reason that is the message `verb` (CouldNotRead or CouldNotWrite). Into `result` as it goes,
    // so that running out of memory still leaves whether the file was found.
    void ReadConfigFile(const std::string& gameFolder, MessageId verb, ReadResult& result) const;
    void Save(const std::string& gameFolder, const CTauntSlots& taunts, CTauntSlotMask changed,
              CTauntSaveResult& result) const;

    CAtomicFileWriter m_writer;
    std::uintmax_t m_maxFileBytes = kMaxTauntFileBytes;
    bool m_bAllValuesOrNothing = false;
};

}  // namespace jibeloom
