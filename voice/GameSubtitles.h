#pragma once
// The game's own subtitles: the string table of one of its modules, in the
// game folder or packed in its archive, under the voice IDs. They replace
// the built-in texts of the voice list where they have a text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "voice/VoiceLineTable.h"

#include "base/Message.h"

namespace jibeloom {

class CRezCatalog;

// Fewer voice lines than this is some other module's table.
inline constexpr std::size_t kMinSubtitleLines = 100;
// Larger modules are not looked into.
inline constexpr std::uint64_t kMaxModuleSize = 64ull * 1024 * 1024;
// The search reads no more than this of all modules together: a hostile
// archive or folder can name thousands of large modules.
inline constexpr std::uint64_t kMaxSubtitleSearchBytes = 256ull * 1024 * 1024;

struct CGameSubtitles {
    // File name of the subtitle module; empty when the game has none.
    std::string module;
    bool inArchive = false;
    // The built-in table with the module's texts; null when there is no module.
    std::shared_ptr<const CVoiceLineTable> table;

    // What the search took: the modules it looked into, and the bytes it read of them.
    std::size_t modulesRead = 0;
    std::uint64_t bytesRead = 0;

    // The About box's line on where the subtitles come from; none for the built-in ones.
    std::optional<CMessage> Credit() const;
};

// Looks at the modules directly in `gameFolder` (names ending ".dll" or ".exe"
// in any letter case) and at those that `catalog`, loaded from that folder,
// found in the archive; at most kMaxModuleSize each. The one with the most
// non-empty strings among the voice IDs is the subtitle module when it has at
// least kMinSubtitleLines of them; of equal ones, the folder's comes before
// the archive's, then the name first in byte order. A module is read once
// however many names it has: a file of the folder reached by several names,
// packed resources of the same place and size in the archive. The search
// reads at most `readLimit` bytes in all, in that order of preference, and
// what lies beyond is not looked at.
CGameSubtitles FindGameSubtitles(const std::string& gameFolder, const CRezCatalog& catalog,
                                 const CVoiceLineTable& builtIn,
                                 std::uint64_t readLimit = kMaxSubtitleSearchBytes);

}  // namespace jibeloom
