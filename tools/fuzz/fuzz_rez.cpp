// Loads arbitrary bytes as the game's archive and extracts whatever the
// catalogue found, through the same calls the window makes. The archive is
// read from the input in memory rather than from a file written for every
// input, so the target runs at the speed of the others; the extracted copies
// still go through real files.
//
// Seeds are written by the REZ writer into the first corpus folder when it
// is empty, so no archive file needs to be kept in the repository. One of them
// has a listing longer than the listing reader's window, so that the fuzzer
// (whose longest input follows the corpus) reaches the window's refill.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/RezWriter.h"
#include "rez/ListingReader.h"
#include "rez/RezCatalog.h"
#include "rez/RezSource.h"
#include "tools/fuzz/SeedCorpus.h"

namespace {

namespace fs = std::filesystem;
using jibeloom::CRezCatalog;
using jibeloom::RezWriter;

std::string g_gameFolder;

// The catalogue as the window uses it, reading its archive from the input.
class MemoryCatalog : public CRezCatalog {
public:
    void SetInput(const std::uint8_t* data, std::size_t size) {
        m_pData = data;
        m_nSize = size;
    }
    using CRezCatalog::ExtractRange;

protected:
    OpenResult OpenArchive(const std::string&) const override {
        return {std::make_unique<jibeloom::RezMemorySource>(m_pData, m_nSize), {}};
    }

private:
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_nSize = 0;
};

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

    // A "Voice" listing longer than the reader's window, with descriptions
    // long enough to straddle a refill.
    RezWriter large;
    const auto many = large.AddDirectory(large.Root(), "Voice");
    std::size_t id = 10000;
    while (large.Build().size() <= jibeloom::ListingReader::kWindowSize + 4096) {
        for (int i = 0; i < 64; ++i, ++id) {
            large.AddResource(many, std::to_string(id), "WAV", Data(4),
                              id % 16 == 0 ? std::string(3000, 'd') : std::string(), {1});
        }
    }
    WriteFile(folder / "seed-large", large.Build());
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

    jibeloom::fuzz::SeedFirstEmptyCorpus(*argc, *argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One catalogue for every input, as the window keeps one across loads;
    // its private folder is made once.
    static MemoryCatalog catalog;
    catalog.SetInput(data, size);
    const jibeloom::RezLoadReport report = catalog.LoadArchive(g_gameFolder);
    if (report.messages.size() > 1 || report.voices != catalog.VoiceCount()) {
        abort();  // one message per load, and the report counts what is there
    }
    if (!catalog.Root()) {
        return 0;
    }
    // Every entry is checked; the first and the last are also extracted (each
    // copy costs a few system calls, and the last one lies furthest in).
    const std::size_t count = catalog.VoiceCount();
    for (std::size_t i = 0; i < count; ++i) {
        const jibeloom::RezVoice entry = catalog.VoiceAt(i);
        if (std::uint64_t{entry.position} + entry.size > size) {
            abort();  // catalogued outside the file
        }
        if (!catalog.FindVoice(entry.fileName)) {
            abort();
        }
        if (i != 0 && i + 1 != count) {
            continue;
        }
        const std::string name = "voice" + std::to_string(i) + ".wav";
        const jibeloom::RezExtraction result =
            catalog.ExtractRange(name, entry.position, entry.size);
        if (!result) {
            abort();  // a catalogued entry inside an unchanged file must extract
        }
        std::ifstream in(result.path, std::ios::binary);
        const std::vector<std::uint8_t> copy{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
        if (copy.size() != entry.size ||
            !std::equal(copy.begin(), copy.end(), data + entry.position)) {
            abort();
        }
    }
    catalog.DeleteTempFiles();
    return 0;
}
