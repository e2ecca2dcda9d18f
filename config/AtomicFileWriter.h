#pragma once
// Replaces a file's content so that a reader, or a crash, only ever sees the
// old file or the complete new one: the new bytes go to a fresh file beside
// the target, reach the disk, take the target's owner, permissions, extended
// attributes and ACL (never giving more access than the target gave), and
// then take its place in one atomic exchange of the two names, where the file
// system has one (else a rename). The file that the exchange displaced must be
// what the caller read; if another program wrote it meanwhile, it is put back.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Message.h"

#include "config/WriteSteps.h"

namespace jibeloom {

// What a replacement gives.
struct CReplaceResult {
    // The target now holds the new bytes.
    bool replaced = false;
    // When not replaced: the reason ("the disk is full").
    std::optional<CMessage> error;
    // When not replaced: another program wrote the target since the caller
    // read it, so the caller can read it again.
    bool changed = false;
    // When replaced: no new file could be made beside the target (a folder
    // closed to writing), so the target itself was rewritten.
    bool inPlace = false;
    // When replaced: the target's other names (hard links), which keep the old content.
    std::uintmax_t otherNames = 0;
};

class CAtomicFileWriter {
public:
    CAtomicFileWriter() = default;

    // Replaces the regular file at `target` (UTF-8; a symbolic link is followed
    // to the file it names, and the link stays). The target must exist. On
    // failure the target is untouched and the temporary file is gone.
    CReplaceResult Replace(const std::string& target, std::string_view bytes) const;

    // As Replace, but only while the target still holds `expected` (what the
    // caller read and made `bytes` from): checked right before the exchange,
    // and again on the file that the exchange displaced, which goes back in
    // place unless a newer write took the name since. When another program
    // wrote it meanwhile, nothing is replaced and the result says `changed`.
    CReplaceResult Replace(const std::string& target, std::string_view bytes,
                           std::string_view expected) const;

    // Removes temporary files that a replacement of `target` left behind when
    // it was killed: regular files beside it, owned by us, older than a
    // minute, and named as ours (".<name>.jibeloom-" and six letters or
    // digits, whatever their mode, as a kill after they took the target's mode
    // leaves them), or as an earlier version named them (".<name>." and six
    // letters or digits) and only ours to read and write (mode 0600). Replace
    // does this itself; this is for a save with nothing to write. A file that
    // cannot be removed is left for the next save, so there is nothing to tell.
    static void RemoveLeftovers(const std::string& target);

    // The folder (UTF-8) where an in-place rewrite keeps its journal, so that
    // a rewrite cut short by a kill is settled at the next start
    // (SettleRewriteJournals); without one the rewrite keeps no journal.
    void SetJournalFolder(std::string folder) { m_journalFolder = std::move(folder); }
    // Where tests act at the named steps of a replacement.
    void SetSteps(std::shared_ptr<IWriteSteps> steps) { m_steps = std::move(steps); }

private:
    CReplaceResult Write(const std::string& target, std::string_view bytes,
                         std::optional<std::string_view> expected) const;
    CReplaceResult RewriteInPlace(const std::filesystem::path& target, std::string_view bytes,
                                  std::optional<std::string_view> expected) const;
    static void RemoveLeftoversBeside(const std::filesystem::path& target);
    // 0 to go on, or the error that the step is to fail with.
    int At(WriteStep step, const std::filesystem::path& target) const;

    std::string m_journalFolder;
    std::shared_ptr<IWriteSteps> m_steps;
};

}  // namespace jibeloom
