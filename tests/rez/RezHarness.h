#pragma once
// An archive in a scratch game folder, a catalogue that loads it, and the
// messages the catalogue reported.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "rez/RezCatalog.h"
#include "support/EnglishText.h"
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

// The catalogue with its copying step in reach, for byte ranges that no
// lookup by name gives (a second voice of the same name, hostile ranges).
class ExposedCatalog : public CRezCatalog {
public:
    using CRezCatalog::ExtractRange;
};

struct RezHarness {
    TempDir dir;
    std::vector<std::string> messages;
    ExposedCatalog catalog;

    std::string Path(const std::string& name = "Vantelle2.rez") const { return dir.str(name); }

    void Write(const std::vector<std::uint8_t>& bytes, const std::string& name = "Vantelle2.rez") {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Loads the archive in the folder, keeping the report's messages.
    RezLoadReport Load(const std::string& folder) {
        RezLoadReport report = catalog.LoadArchive(folder);
        for (const CMessage& message : report.messages) {
            messages.push_back(English(message));
        }
        return report;
    }
    RezLoadReport Load() { return Load(dir.str()); }

    void WriteAndLoad(const std::vector<std::uint8_t>& bytes) {
        Write(bytes);
        Load();
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (std::size_t i = 0; i < catalog.VoiceCount(); ++i) {
            files.push_back(std::string(catalog.VoiceAt(i).fileName));
        }
        return files;
    }

    // The index of the voice FindVoice gives for `name`, -1 for none.
    int Find(const std::string& name) const {
        const std::optional<RezVoice> found = catalog.FindVoice(name);
        for (std::size_t i = 0; found && i < catalog.VoiceCount(); ++i) {
            if (catalog.VoiceAt(i).fileName.data() == found->fileName.data()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // An extraction's messages are kept like a load's.
    RezExtraction Keep(RezExtraction result) {
        if (!result) {
            messages.push_back(English(result.message));
        }
        return result;
    }
};

}  // namespace jibeloom::test
