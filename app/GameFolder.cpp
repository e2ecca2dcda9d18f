#include "app/GameFolder.h"

#include "config/GamePath.h"

namespace jibeloom {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || !IsPathSeparator(folder.back())) {
#ifdef _WIN32
        folder += '\\';
#else
        folder += '/';
#endif
    }
    return folder;
}

}  // namespace jibeloom
