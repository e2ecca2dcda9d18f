#pragma once
// Replaces a file's content so that a reader, or a crash, only ever sees the
// old file or the complete new one: the new bytes go to a fresh file beside
// the target, reach the disk, take the target's owner, permissions, extended
// attributes and ACL (never giving more access than the target gave), and are
// then renamed over it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jibeloom {

class CAtomicFileWriter {
public:
    // The steps of a replacement, in order; tests make one of them fail.
    enum class Step { Create, Write, Sync, Rename };

    // Replaces the regular file at `target` (UTF-8; a symbolic link is followed
    // to the file it names, and the link stays). The target must exist. On
    // failure the target is untouched, the temporary file is gone and Error()
    // gives the reason in a few words ("the disk is full").
    bool Replace(const std::string& target, std::string_view bytes);

    const std::string& Error() const { return m_error; }

    // Removes temporary files that a replacement of `target` left behind when
    // it was killed: regular files beside it named as ours, older than a
    // minute. Replace does this itself; this is for a save with nothing to write.
    void RemoveLeftovers(const std::string& target);

    // For tests: behave as if `step` failed with an I/O error.
    std::optional<Step> m_failAt;
    // For tests: behave as if the file system refused to copy the access ACL.
    bool m_failAclCopy = false;

private:
    void RemoveLeftoversBeside(const std::filesystem::path& target);
    bool Fail(std::string reason);

    std::string m_error;
};

}  // namespace jibeloom
