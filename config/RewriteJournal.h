#pragma once
// The journal of an in-place rewrite, after a database's rollback journal: a
// file whose folder takes no new file is rewritten over itself, and a kill
// half-way would leave it torn. So before the file is touched, its path, its
// old bytes and the new ones (with their hash) go to a journal in Jibeloom's
// own state folder, which reaches the disk first; the journal goes once the
// file holds the new bytes on the disk, or the old ones again. Whoever finds
// a journal that no running process holds settles it.

#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

class CRewriteJournal {
public:
    CRewriteJournal() = default;
    // Closes the journal and leaves it where it is, as a kill would: the next
    // start settles it. Finish removes it.
    ~CRewriteJournal();
    CRewriteJournal(CRewriteJournal&& other) noexcept;
    CRewriteJournal& operator=(CRewriteJournal&& other) noexcept;
    CRewriteJournal(const CRewriteJournal&) = delete;
    CRewriteJournal& operator=(const CRewriteJournal&) = delete;

    // Writes the journal of rewriting `target` (UTF-8) from `oldBytes` to
    // `newBytes` into `folder` (made when missing, for the user alone), syncs
    // it, and holds it (locked) while this object lives. 0, or the errno
    // value that kept it from the disk (nothing is then left of it).
    int Begin(const std::string& folder, const std::string& target, std::string_view oldBytes,
              std::string_view newBytes);
    // The target holds the new bytes, or the old ones again, on the disk: the
    // journal goes.
    void Finish();
    bool IsOpen() const { return m_fd >= 0; }

private:
    void Close();

    int m_fd = -1;
    std::string m_path;
};

// What settling one journal found, for the user to be told once.
struct CJournalSettled {
    enum class Outcome {
        Finished,       // the file held all the new bytes: the rewrite had been done
        RolledBack,     // the file was torn (the new bytes' head, the old tail): the old are back
        Kept,           // the file holds something else (the game wrote it since): kept as it is
        NotRolledBack,  // torn (or not to be read), and the old bytes could not go back: the
                        // journal stays
    };
    Outcome outcome = Outcome::Kept;
    std::string target;  // UTF-8
    CMessage reason;     // NotRolledBack: why

    // What the user is told.
    CMessage Message() const;
};

// Settles every journal in `folder` (UTF-8) that no running process holds.
// A journal that a kill cut short while it was being written (its file was
// not yet touched) goes without a word once it is a minute old; a younger
// one may be a rewrite just starting, and stays.
std::vector<CJournalSettled> SettleRewriteJournals(const std::string& folder);

}  // namespace jibeloom
