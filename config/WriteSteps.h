#pragma once
// The named points of a file replacement, where tests act: write the target
// as the game would, fail a step with a chosen error, or end the process to
// see what a kill leaves. The program itself gives no such interface, and
// the writer then simply goes on.

#include <string>

namespace jibeloom {

enum class WriteStep {
    // The temporary file could not be made (a folder closed to writing
    // fails this way, with EACCES, and the file is rewritten in place).
    Create,
    // The new bytes are being written (to the new file, or in place over the
    // old): an error stops the write half-way, as a full disk does.
    Write,
    // The new bytes are being flushed to the disk: an error is taken as the flush's.
    Sync,
    // The new file holds the new bytes on the disk (in place: the file is
    // open, not yet read); the check against what the caller read comes
    // later. Tests write the target here, as the game would.
    OnDisk,
    // The new file takes the target's access ACL: an error is taken as the
    // file system refusing it, and the new file then gives no more than the
    // target's owning group had.
    CopyAcl,
    // The target was last checked against what the caller read; the
    // exchange of the two files comes next.
    Checked,
    // The atomic exchange itself: an error here is taken as the system's
    // (EINVAL: the file system has none; EIO fails the replacement).
    Exchange,
    // The new file has the target's name; the displaced one is compared next.
    Exchanged,
    // The displaced file was not what the caller read, and the target was
    // checked to be still the new file: the exchange back comes next.
    PuttingBack,
    // In place: the journal is on the disk, the target not yet touched.
    JournalWritten,
    // In place: the first half of the new bytes is written over the old.
    HalfWritten,
    // In place: all the new bytes are written, the file not yet cut to size.
    Written,
    // In place: the file holds the new bytes on the disk; the journal is still there.
    Synced,
};

class IWriteSteps {
public:
    virtual ~IWriteSteps() = default;
    // Called as the writer reaches `step` for `target` (UTF-8). 0 goes on; an
    // errno value fails the step as if the system had given it.
    virtual int At(WriteStep step, const std::string& target) = 0;
};

}  // namespace jibeloom
