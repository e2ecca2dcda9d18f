/*
 * Gives folder paths a uniform ending and recognises a game folder by its files.
 */
#include "app/GameFolder.h"

#include "config/GamePath.h"

namespace jibeloom {

std::string WithTrailingSeparator(std::string folder) {
    // Empty input becomes a lone separator; testing it first keeps back() valid.
    if (folder.empty() || !IsPathSeparator(folder.back())) {
#ifdef _WIN32
        folder += '\\';
#else
        folder += '/';
#endif
    }
    return folder;
}

bool HoldsGameFiles(const std::string& folder) {
    return !folder.empty() && (FindInFolderNoCase(folder, kGameConfigName).has_value() ||
                               FindInFolderNoCase(folder, kGameArchiveName).has_value());
}

}  // namespace jibeloom
