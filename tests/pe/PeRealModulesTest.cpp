// Modules that nobody here wrote: the installed Wine's, read by the module
// reader and, independently, by python3-pefile (pefile_strings.py). Every
// string, ID and language must agree.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pe/PeStringTable.h"
#include "support/TempDir.h"

namespace jibeloom {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
const char* const kWineFolders[] = {
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows",
    "/usr/lib/i386-linux-gnu/wine/i386-windows",
    "/usr/lib/wine/x86_64-windows",
    "/usr/lib/wine/i386-windows",
};

// A handful with string tables in several sizes and languages.
const char* const kModules[] = {"shell32.dll", "comctl32.dll", "comdlg32.dll", "user32.dll",
                                "msi.dll",     "tzres.dll",    "ipconfig.exe", "netstat.exe"};

std::string Hex(std::string_view text) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// pefile's reading (pefile_strings.py with `args`) as lines
// "ID<TAB>language<TAB>hex". Gives the script's exit
// status: 0 when read, 3 when pefile is missing, 127 without /usr/bin/python3
// (Debian's python3-pefile is for the system's own interpreter, whatever
// python3 comes first on PATH). The script's errors go to the test's output.
int PefileStrings(const std::vector<std::string>& args, std::vector<std::string>& lines) {
    std::string command = std::string("/usr/bin/python3 '") + JIBELOOM_PEFILE_SCRIPT + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";  // paths of the test's own, without quotes
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    std::string out;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status)) {
        return -1;
    }
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return WEXITSTATUS(status);
}

std::vector<std::string> OurStrings(const fs::path& module) {
    const PeStringTable table = PeStringTable::FromFile(module);
    EXPECT_EQ(table.GetStatus(), PeStringTable::Status::Ok) << table.Reason();
    std::vector<std::string> lines;
    for (const PeStringTable::Entry& e : table.Entries()) {
        lines.push_back(std::to_string(e.id) + "\t" + std::to_string(e.language) + "\t" +
                        Hex(table.Text(e)));
    }
    return lines;
}
#endif

// Each module is read as shipped, where US English is taken nearly always, and
// as a copy whose US English and neutral blocks pefile renumbered, so that
// the lowest of the other languages is taken: Arabic, Catalan and more, texts
// far from ASCII.
TEST(PeRealModules, AgreeWithPefileOnEveryStringIdAndLanguage) {
#ifdef _WIN32
    GTEST_SKIP() << "pefile runs on the build machine's Python, which a Windows program cannot "
                    "start";
#else
    std::vector<fs::path> modules;
    for (const char* folder : kWineFolders) {
        for (const char* name : kModules) {
            std::error_code ec;
            if (fs::is_regular_file(fs::path(folder) / name, ec)) {
                modules.push_back(fs::path(folder) / name);
            }
        }
    }
    if (modules.empty()) {
        GTEST_SKIP() << "Wine's modules are not installed (Debian package libwine; scripts/setup "
                        "installs it)";
    }
    std::vector<std::string> probe;
    const int probed = PefileStrings({modules.front().string()}, probe);
    if (probed == 3 || probed == 127) {
        GTEST_SKIP() << "python3-pefile is not installed for /usr/bin/python3 (scripts/setup "
                        "installs it)";
    }
    ASSERT_EQ(probed, 0) << "pefile_strings.py failed on " << modules.front();

    test::TempDir scratch;
    std::size_t compared = 0;
    std::set<std::uint16_t> languages;
    for (const fs::path& module : modules) {
        SCOPED_TRACE(module.string());
        std::vector<std::string> expected;
        ASSERT_EQ(PefileStrings({module.string()}, expected), 0);
        // pefile lists blocks in directory order, which is ID order in these modules.
        const std::vector<std::string> ours = OurStrings(module);
        EXPECT_EQ(ours, expected);
        compared += ours.size();

        const fs::path copy = scratch.path() / module.filename();
        std::vector<std::string> expectedOther;
        ASSERT_EQ(
            PefileStrings({module.string(), "--other-languages", copy.string()}, expectedOther), 0);
        const std::vector<std::string> other = OurStrings(copy);
        EXPECT_EQ(other, expectedOther);
        compared += other.size();
        for (const std::string& line : other) {
            const std::size_t tab = line.find('\t');
            languages.insert(static_cast<std::uint16_t>(std::stoul(line.substr(tab + 1))));
        }
        fs::remove(copy);
    }
    EXPECT_GT(compared, 1000u);
    EXPECT_GE(languages.size(), 3u);
#endif
}

}  // namespace
}  // namespace jibeloom
