#pragma once
// Replaces a file's content so that a reader, or a crash, only ever sees the
// old file or the complete new one: the new bytes go to a fresh file beside
// the target, reach the disk, take the target's owner, permissions, extended
// attributes and ACL (never giving more access than the target gave), and are
// then renamed over it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace jibeloom {

class CAtomicFileWriter {
public:
    // The steps of a replacement, in order; tests make one of them fail.
    enum class Step { Create, Write, Sync, Rename };

    // Runs once the new content is on the disk, before it takes the target's
    // access rights and before the check that the target still holds what
    // the caller read. Tests write the target there, as the game would.
    using BeforeCheck = std::function<void(const std::string& target)>;

    // What the last successful replacement did beyond writing the bytes.
    struct Outcome {
        // No new file could be made beside the target (a folder closed to
        // writing), so the target itself was rewritten.
        bool inPlace = false;
        // The target's other names (hard links), which keep the old content.
        std::uintmax_t otherNames = 0;
    };

    CAtomicFileWriter() = default;
    explicit CAtomicFileWriter(BeforeCheck beforeCheck) : m_beforeCheck(std::move(beforeCheck)) {}

    // Replaces the regular file at `target` (UTF-8; a symbolic link is followed
    // to the file it names, and the link stays). The target must exist. On
    // failure the target is untouched, the temporary file is gone and Error()
    // gives the reason in a few words ("the disk is full").
    bool Replace(const std::string& target, std::string_view bytes);

    // As Replace, but only while the target still holds `expected` (what the
    // caller read and made `bytes` from), checked right before it is replaced.
    // When another program wrote it meanwhile, nothing is replaced, the result
    // is false and Changed() is true, so the caller can read it again.
    bool Replace(const std::string& target, std::string_view bytes, std::string_view expected);

    const std::string& Error() const { return m_error; }
    bool Changed() const { return m_changed; }
    const Outcome& Done() const { return m_outcome; }

    // Removes temporary files that a replacement of `target` left behind when
    // it was killed: regular files beside it named as ours, ours alone to
    // read and write (mode 0600, owned by us), older than a minute. Replace
    // does this itself; this is for a save with nothing to write.
    void RemoveLeftovers(const std::string& target);

    // For tests: behave as if `step` failed with an I/O error.
    std::optional<Step> m_failAt;
    // For tests: behave as if the file system refused to copy the access ACL.
    bool m_failAclCopy = false;

private:
    bool Write(const std::string& target, std::string_view bytes,
               std::optional<std::string_view> expected);
    bool RewriteInPlace(const std::filesystem::path& target, std::string_view bytes,
                        std::optional<std::string_view> expected);
    void RemoveLeftoversBeside(const std::filesystem::path& target);
    bool Fail(std::string reason);

    BeforeCheck m_beforeCheck;
    std::string m_error;
    bool m_changed = false;
    Outcome m_outcome;
};

}  // namespace jibeloom
