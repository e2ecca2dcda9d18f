#pragma once
// Reads the twelve taunt slots from the game's autoexec.cfg and writes them
// back into their lines, leaving every other byte of the file as it was.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Message.h"
#include "config/AtomicFileWriter.h"
#include "config/FileClock.h"
#include "config/TauntSlots.h"

namespace jibeloom {

// The largest autoexec.cfg read or written: far beyond any real one, and small
// enough that the file and its rewrite always fit in memory.
inline constexpr std::uintmax_t kMaxTauntFileBytes = std::uintmax_t{256} << 20;

// A save waits while another program, the game as it exits, is writing the
// file, so that it neither saves a half-written file nor replaces one whose
// writer is not done. The file is taken to be written while it changes
// during a read or between two reads, was changed less than kSettleQuiet
// ago, or lacks a taunt line that the last read found and was changed less
// than kSettleQuietLacking ago (the game may pause between lines). It is
// read again every kSettleInterval until it has settled; one that has not
// within kSettleLimit is not saved. A file that has been left alone for
// longer is saved at once, whatever lines it lacks.
inline constexpr std::chrono::milliseconds kSettleInterval{50};
inline constexpr std::chrono::milliseconds kSettleQuiet{250};
inline constexpr std::chrono::milliseconds kSettleQuietLacking{2000};
inline constexpr std::chrono::milliseconds kSettleLimit{3000};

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
    // With taunts: the slots that have a taunt line, which a save expects to find again.
    CTauntSlotMask lines;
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
    // When saved: the slots that have a taunt line in the file.
    CTauntSlotMask lines;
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
        // What a save that finds the file being written tells the time and
        // waits by; the system's clock when none. Tests pass time on it.
        IFileClock* clock = nullptr;
    };

    CTauntConfig() = default;
    explicit CTauntConfig(Options options)
        : m_writer(std::move(options.writer)),
          m_maxFileBytes(options.maxFileBytes),
          m_bAllValuesOrNothing(options.allValuesOrNothing),
          m_pClock(options.clock != nullptr ? options.clock : &CSystemFileClock::Instance()) {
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
    // nothing is saved. A file that lacks one of `linesRead` (the lines that
    // the last read found) is waited on longer, as one still being written.
    CTauntSaveResult SaveTaunts(const std::string& gameFolder, const CTauntSlots& taunts,
                                CTauntSlotMask changed, CTauntSlotMask linesRead = {}) const;
    // All twelve slots.
    CTauntSaveResult SaveTaunts(const std::string& gameFolder, const CTauntSlots& taunts) const;

private:
    struct ConfigFile {
        std::string path;   // as found, in the file's own letter case
        std::string name;   // its file name, for messages
        std::string bytes;  // its whole content
        // When it was last changed, as it was after the read; none when unknown.
        std::optional<std::filesystem::file_time_type> time;
        // It kept its size and time while it was read.
        bool steady = false;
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
    // As ReadConfigFile, for a save: once the file has settled (see
    // kSettleQuiet), pausing at most `pausesLeft` times, which it counts down.
    void ReadSettledFile(const std::string& gameFolder, CTauntSlotMask linesRead, int& pausesLeft,
                         ReadResult& result) const;
    void Save(const std::string& gameFolder, const CTauntSlots& taunts, CTauntSlotMask changed,
              CTauntSlotMask linesRead, CTauntSaveResult& result) const;

    CAtomicFileWriter m_writer;
    std::uintmax_t m_maxFileBytes = kMaxTauntFileBytes;
    bool m_bAllValuesOrNothing = false;
    IFileClock* m_pClock = &CSystemFileClock::Instance();
};

}  // namespace jibeloom
