#pragma once
// The game's own subtitles: the string table of one of its modules, in the
// game folder or packed in its archive, under the voice IDs. They replace
// the built-in texts of the voice list where they have a text.

#include <cstdint>
#include <memory>
#include <string>

#include "voice/VoiceLineTable.h"

namespace jibeloom {

class CRezCatalog;

inline constexpr int kFirstVoiceId = 10000;
inline constexpr int kLastVoiceId = 13757;
// Fewer voice lines than this is some other module's table.
inline constexpr std::size_t kMinSubtitleLines = 100;
// Larger modules are not looked into.
inline constexpr std::uint64_t kMaxModuleSize = 64ull * 1024 * 1024;

struct CGameSubtitles {
    // File name of the subtitle module; empty when the game has none.
    std::string module;
    bool inArchive = false;
    // The built-in table with the module's texts; null when there is no module.
    std::shared_ptr<const CVoiceLineTable> table;

    // The About box's line on where the subtitles come from; empty for the built-in ones.
    std::string Credit() const;
};

// Looks at the modules directly in `gameFolder` (names ending ".dll" or ".exe"
// in any letter case) and at those that `catalog`, loaded from that folder,
// found in the archive; at most kMaxModuleSize each. The one with the most
// non-empty strings among the voice IDs is the subtitle module when it has at
// least kMinSubtitleLines of them; of equal ones, the folder's comes before
// the archive's, then the name first in byte order.
CGameSubtitles FindGameSubtitles(const std::string& gameFolder, const CRezCatalog& catalog,
                                 const CVoiceLineTable& builtIn);

}  // namespace jibeloom
