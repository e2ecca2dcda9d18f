#pragma once
// The window's taunt edits that are not saved yet, kept in Jibeloom's state
// folder while they change, so that a run that ends badly (a crash in a
// codec or driver, a kill) does not take them along. One record per window
// and game folder, named after the folder, and locked while its window runs:
// a record that a running window holds is neither offered nor removed.

#include <memory>
#include <optional>
#include <string>

#include "config/TauntSlots.h"

class QLockFile;

namespace jibeloom {

// What a record keeps: the game folder, and the slots edited with their values.
struct CUnsavedTaunts {
    std::string folder;
    CTauntSlotMask edited;
    CTauntSlots values;  // only the slots in `edited` mean anything

    bool operator==(const CUnsavedTaunts&) const = default;
};

// How many windows on one game folder can each keep a record at a time.
inline constexpr int kUnsavedRecordsPerFolder = 4;

class CUnsavedRecord {
public:
    // Records live in the state folder of `applicationName` (StateFolderPath),
    // which is made when the first record is written.
    explicit CUnsavedRecord(std::string applicationName);
    // Lets go of the record held, which stays for the next start.
    ~CUnsavedRecord();
    CUnsavedRecord(const CUnsavedRecord&) = delete;
    CUnsavedRecord& operator=(const CUnsavedRecord&) = delete;

    // The record that an earlier run left for `folder` and no running window
    // holds, now held by this one; nothing when there is none. A record that
    // cannot be read is removed on the way.
    std::optional<CUnsavedTaunts> ClaimLeftOver(const std::string& folder);

    // Writes `taunts` as this window's record, atomically; a record held for
    // another folder goes first. False when it could not be written (no state
    // folder, a full disk): the edits are then only in the window.
    bool Keep(const CUnsavedTaunts& taunts);

    // Removes the record held, if any, and lets go of it.
    void Clear();
    // Lets go of the record held, leaving it for the next start.
    void Release();

    // The file of the record held; empty while none is held.
    std::string HeldPath() const;

private:
    // Holds the `index`th record name of `folder` (1-based); false when a
    // running window holds it.
    bool Hold(const std::string& folder, int index);

    std::string m_strAppName;
    std::string m_strFolder;  // the folder of the record held
    std::string m_strPath;    // its file
    std::unique_ptr<QLockFile> m_pLock;
};

// The file name of the `index`th record of `folder` (1-based): "unsaved-" and
// a hash of the folder, so that each game folder has records of its own.
std::string UnsavedRecordName(const std::string& folder, int index = 1);

// A record's text, and the record a text holds; nothing for a text that is
// no record (damaged, cut short, of an unknown slot).
std::string FormatUnsavedRecord(const CUnsavedTaunts& taunts);
std::optional<CUnsavedTaunts> ParseUnsavedRecord(const std::string& text);

}  // namespace jibeloom
