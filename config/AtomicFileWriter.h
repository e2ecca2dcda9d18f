#pragma once
// Replaces a file's content so that a reader, or a crash, only ever sees the
// old file or the complete new one: the new bytes go to a fresh file beside
// the target, reach the disk, take the target's permissions, and are then
// renamed over it.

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

    // For tests: behave as if `step` failed with an I/O error.
    std::optional<Step> m_failAt;

private:
    bool Fail(std::string reason);

    std::string m_error;
};

}  // namespace jibeloom
