#pragma once
// Writes REZ archives: for tests, fuzz seeds, benchmarks and the sample game
// folder. The layout is the one the format's own writer produces: a 168-byte
// header, then each directory's resource data and listing, every
// subdirectory's listing before its parent's, the root listing last. In a
// listing the subdirectory entries (type word 1) come first, then the
// resource entries (type word 0) with their descriptions and key arrays.
//
//     RezWriter w;                                   // "\r\nRezMgr" signature
//     RezWriter::DirId voice = w.AddDirectory(w.Root(), "Voice");
//     w.AddResource(voice, "10000", "WAV", wavBytes);
//     w.AddResource(voice, "10001", "WAV", wavBytes, "a description", {7, 9});
//     RezWriter::DirId music = w.AddDirectory(w.Root(), "Music");
//     w.AddResource(music, "theme", "OGG", oggBytes);
//     if (!w.WriteFile(folder + "/Vantelle2.rez")) { ... }
//
// Names are written as given, unchecked, so that tests can write what a
// reader must refuse (overlong names, for one). Layout tells where everything
// went, for tests that then damage particular bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jibeloom {

class RezWriter {
public:
    enum class Signature { RezMgr, WinRez };
    // The order of entries within each listing.
    enum class Order { DirectoriesFirst, ResourcesFirst };
    using DirId = std::size_t;

    struct Layout {
        struct Directory {
            std::uint32_t listingPos = 0;   // where the directory's listing starts
            std::uint32_t listingSize = 0;  // its length in bytes
            std::uint32_t entryPos = 0;     // its entry in the parent's listing; 0 for the root
        };
        struct Resource {
            std::uint32_t entryPos = 0;  // its entry in its directory's listing
            std::uint32_t dataPos = 0;
        };
        std::vector<Directory> directories;  // by DirId
        std::vector<Resource> resources;     // in the order added
        std::uint32_t fileSize = 0;
    };

    explicit RezWriter(Signature signature = Signature::RezMgr);

    DirId Root() const { return 0; }
    DirId AddDirectory(DirId parent, std::string name);
    // Adds a resource to `dir`; `type` is at most 4 characters (longer is
    // cut). The resource's ID is its number in the order added, from 0.
    // Returns that number.
    std::size_t AddResource(DirId dir, std::string name, std::string type,
                            std::vector<std::uint8_t> data, std::string description = {},
                            std::vector<std::uint32_t> keys = {});

    void SetOrder(Order order) { m_order = order; }
    // The time stamp written for every directory and resource.
    void SetTime(std::uint32_t time) { m_nTime = time; }

    std::size_t ResourceCount() const { return m_resources.size(); }

    std::vector<std::uint8_t> Build(Layout* layout = nullptr) const;
    // Writes Build() to `path`, replacing the file; false when that fails.
    bool WriteFile(const std::string& path, Layout* layout = nullptr) const;

private:
    struct Directory {
        std::string name;
        std::vector<DirId> subdirectories;
        std::vector<std::size_t> resources;
    };
    struct Resource {
        std::string name;
        std::string type;
        std::vector<std::uint8_t> data;
        std::string description;
        std::vector<std::uint32_t> keys;
    };

    void WriteTree(std::vector<std::uint8_t>& out, Layout& layout) const;
    // Writes one directory's data and listing; its subdirectories are written.
    void WriteDirectory(DirId dir, std::vector<std::uint8_t>& out, Layout& layout) const;

    Signature m_signature;
    Order m_order = Order::DirectoriesFirst;
    std::uint32_t m_nTime = 0;
    std::vector<Directory> m_directories;
    std::vector<Resource> m_resources;
};

}  // namespace jibeloom
