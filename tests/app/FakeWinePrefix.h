#pragma once
// A Wine prefix built for one test: dosdevices/c: -> ../drive_c, folders in
// drive_c, and a system.reg written from the test's own lines.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "support/TempDir.h"

namespace jibeloom::test {

class FakeWinePrefix {
public:
    // In a scratch folder of its own.
    FakeWinePrefix() : m_own(std::make_unique<TempDir>()), m_path(m_own->path() / "prefix") {
        Make();
    }
    // At `where`, which the caller cleans up.
    explicit FakeWinePrefix(std::filesystem::path where) : m_path(std::move(where)) { Make(); }

    const std::filesystem::path& Path() const { return m_path; }
    std::string Prefix() const { return Path().string(); }

    // Creates drive_c/<relative> and gives its canonical local path.
    std::string MakeFolder(const std::string& relative) const {
        const auto folder = Path() / "drive_c" / relative;
        std::filesystem::create_directories(folder);
        return std::filesystem::canonical(folder).string();
    }

    // system.reg as Wine writes it: a header, then the given sections.
    void WriteSystemReg(const std::string& sections) const {
        std::ofstream out(Path() / "system.reg", std::ios::binary);
        out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
            << "[Software\\\\Classes\\\\.txt] 1700000000\n#time=1d9f0c2a3b4c5d6\n@=\"txtfile\"\n\n"
            << sections;
    }

    // One section of the game's key with a WorkingDirectory line; `value` is
    // written as it stands in the file, escapes included.
    static std::string GameKey(const std::string& keyPath, const std::string& value) {
        return "[" + keyPath + "] 1700000000\n#time=1d9f0c2a3b4c5d6\n\"WorkingDirectory\"=\"" +
               value + "\"\n\n";
    }

private:
    void Make() const {
        std::filesystem::create_directories(Path() / "dosdevices");
        std::filesystem::create_directories(Path() / "drive_c");
#ifndef _WIN32
        // Wine makes no symbolic links, and the Windows lookup reads no prefix:
        // there the tests that need the drive skip.
        std::filesystem::create_directory_symlink("../drive_c", Path() / "dosdevices" / "c:");
#endif
    }

    std::unique_ptr<TempDir> m_own;
    std::filesystem::path m_path;
};

inline constexpr char kPlainKey[] = R"(Software\\Quorlane Productions\\Vantelle\\1.0)";
inline constexpr char kWow64Key[] = R"(Software\\Wow6432Node\\Quorlane Productions\\Vantelle\\1.0)";

}  // namespace jibeloom::test
