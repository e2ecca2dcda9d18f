#pragma once
// One directory record of the catalogue. A loaded catalogue has exactly one,
// the root record, which holds every catalogued entry.

#include <cstdint>
#include <string>
#include <vector>

#include "rez/RezEntry.h"

namespace jibeloom {

struct CRezDirRecord {
    std::int32_t m_nID = 0;
    std::int32_t m_nParent = -1;  // the root has no parent
    std::int32_t m_nPos = 0;      // the listing's position and size, as the header gives them
    std::int32_t m_nSize = 0;
    std::int32_t m_nTime = 0;
    std::string m_strName;  // for the root record, the archive file's title
    std::vector<CRezEntry> m_aEntries;
};

}  // namespace jibeloom
