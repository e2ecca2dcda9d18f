// Loads arbitrary bytes as the game's archive and extracts whatever the
// catalogue found, through the same calls the window makes.
//
// Seeds are written by the REZ writer into the first corpus folder when it
// is empty, so no archive file needs to be kept in the repository.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rez/RezCatalog.h"
#include "rez/RezWriter.h"

namespace {

namespace fs = std::filesystem;
using jibeloom::CRezCatalog;
using jibeloom::RezWriter;

std::string g_gameFolder;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Data(std::size_t n) {
    std::vector<std::uint8_t> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = static_cast<std::uint8_t>(i * 13);
    }
    return d;
}

void WriteSeeds(const fs::path& folder) {
    RezWriter small;
    const auto voice = small.AddDirectory(small.Root(), "Voice");
    small.AddResource(voice, "10001", "WAV", Data(12));
    small.AddResource(voice, "10002", "WAV", Data(3), "said", {1, 2});
    WriteFile(folder / "seed-small", small.Build());

    RezWriter nested(RezWriter::Signature::WinRez);
    nested.SetOrder(RezWriter::Order::ResourcesFirst);
    const auto sound = nested.AddDirectory(nested.Root(), "Sound");
    nested.AddResource(sound, "boom", "OGG", Data(5));
    const auto inner = nested.AddDirectory(sound, "voice");
    nested.AddResource(nested.AddDirectory(inner, "Other"), "x", "", Data(2));
    nested.AddResource(inner, "10003", "WAV", Data(7), "", {9});
    nested.AddDirectory(nested.Root(), "Empty");
    WriteFile(folder / "seed-nested", nested.Build());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char pattern[] = "/tmp/jibeloom-fuzz.XXXXXX";
    const char* base = getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/jibeloom-fuzz.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr && mkdtemp(pattern) != nullptr) {
        folder = pattern;
    }
    g_gameFolder = folder;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_gameFolder, ec);
    });
    // Extractions go to a private folder inside it, never into the shared one.
    setenv("TMPDIR", g_gameFolder.c_str(), 1);

    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        std::error_code ec;
        if (arg[0] != '-' && fs::is_directory(arg, ec) && fs::is_empty(arg, ec)) {
            WriteSeeds(arg);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = fs::path(g_gameFolder) / "Vantelle2.rez";
    WriteFile(archive, std::vector<std::uint8_t>(data, data + size));

    CRezCatalog catalog;
    int messages = 0;
    catalog.SetReporter([&messages](const std::string&) { ++messages; });
    catalog.LoadArchive(g_gameFolder);
    if (messages > 1 || catalog.m_aDirs.size() > 1) {
        abort();  // one message per load, at most one record
    }
    if (catalog.m_aDirs.empty()) {
        return 0;
    }
    int extracted = 0;
    for (const jibeloom::CRezEntry& entry : catalog.m_aDirs[0].m_aEntries) {
        if (std::uint64_t{entry.m_nPos} + entry.m_nSize > size) {
            abort();  // catalogued outside the file
        }
        if (catalog.FindEntry(entry.m_strFile) < 0) {
            abort();
        }
        const std::string name = "voice" + std::to_string(extracted) + ".wav";
        const std::string path = catalog.ExtractEntry(name, entry.m_nPos, entry.m_nSize);
        if (path == name) {
            abort();  // a catalogued entry inside an unchanged file must extract
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> copy{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
        if (copy.size() != entry.m_nSize ||
            !std::equal(copy.begin(), copy.end(), data + entry.m_nPos)) {
            abort();
        }
        if (++extracted == 8) {
            break;
        }
    }
    catalog.DeleteTempFiles();
    return 0;
}
