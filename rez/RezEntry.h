#pragma once
// One module (DLL or EXE resource) found in the archive.

#include <cstdint>
#include <string>

namespace jibeloom {

struct CRezEntry {
    std::uint32_t m_nPos = 0;   // absolute offset of the resource's data in the archive
    std::uint32_t m_nSize = 0;  // length of the data in bytes
    std::uint32_t m_nTime = 0;  // kept as stored, never interpreted
    std::uint32_t m_nID = 0;    // kept as stored, never interpreted
    std::string m_strFile;      // name "." type, or the bare name when the type is empty
    std::string m_strType;      // the type text in reading order, e.g. "WAV"
};

}  // namespace jibeloom
