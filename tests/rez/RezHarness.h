#pragma once
// An archive in a scratch game folder, a catalogue that loads it, and the
// messages the catalogue reported.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "rez/RezCatalog.h"
#include "support/TempDir.h"

namespace jibeloom::test {

inline const std::string kDamaged = "File: 'Vantelle2.rez' is damaged; some voices may be missing.";
inline const std::string kNotRez = "File: 'Vantelle2.rez' does not appear to be a Valid Rez File!";

inline std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

inline void PatchLE32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RezHarness {
    TempDir dir;
    std::vector<std::string> messages;
    CRezCatalog catalog;

    RezHarness() {
        catalog.SetReporter([this](const std::string& m) { messages.push_back(m); });
    }

    std::string Path(const std::string& name = "Vantelle2.rez") const {
        return dir.str() + "/" + name;
    }

    void Write(const std::vector<std::uint8_t>& bytes, const std::string& name = "Vantelle2.rez") {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void Load() { catalog.LoadArchive(dir.str()); }

    void WriteAndLoad(const std::vector<std::uint8_t>& bytes) {
        Write(bytes);
        Load();
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        if (!catalog.m_aDirs.empty()) {
            for (const CRezEntry& e : catalog.m_aDirs.front().m_aEntries) {
                files.push_back(e.m_strFile);
            }
        }
        return files;
    }
};

}  // namespace jibeloom::test
