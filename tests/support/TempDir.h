#pragma once
// A private scratch folder for one test, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <random>
#endif

namespace jibeloom::test {

// The separator the program puts between a folder and a name.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

class TempDir {
public:
    TempDir() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
        // No mkdtemp: a random name that create_directory refuses to reuse.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("jibeloom-t." + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) {
                m_path = candidate;
            }
        }
        if (m_path.empty()) {
            throw std::runtime_error("no scratch folder could be made");
        }
#else
        std::string pattern = (base / "jibeloom-t.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        // Make read-only leftovers of a test removable again.
        for (auto& e : std::filesystem::recursive_directory_iterator(m_path, ec)) {
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // A path inside the folder, spelled as the program joins it.
    std::string str(const std::string& name) const { return str() + kSeparator + name; }

private:
    std::filesystem::path m_path;
};

}  // namespace jibeloom::test
