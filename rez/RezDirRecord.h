#pragma once
// The root directory record of a loaded catalogue: what the header says of
// the root listing, and the archive's title.

#include <cstdint>
#include <string>

namespace jibeloom {

struct CRezDirRecord {
    std::int32_t m_nID = 0;
    std::int32_t m_nParent = -1;  // the root has no parent
    std::int32_t m_nPos = 0;      // the listing's position and size, as the header gives them
    std::int32_t m_nSize = 0;
    std::int32_t m_nTime = 0;
    std::string m_strName;  // the archive file's title
};

}  // namespace jibeloom
