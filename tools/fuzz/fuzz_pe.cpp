// Reads arbitrary bytes as a Windows module's string tables, from memory and
// from a file, and checks that both readings agree and hold together.
//
// Seeds go into the first corpus folder when it is empty: modules written in
// code, the modules built from the tests' .rc, and a few small modules of the
// installed Wine, so no module needs to be kept in the repository.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pe/PeStringTable.h"
#include "fixtures/PeWriter.h"
#include "tools/fuzz/SeedCorpus.h"

namespace {

namespace fs = std::filesystem;
using jibeloom::PeStringTable;
using jibeloom::PeWriter;

fs::path g_scratch;

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteSeeds(const fs::path& folder) {
    PeWriter small;
    small.AddString(10000, "first");
    small.AddString(10001, "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\x9F");
    small.AddString(10020, "zweite", 0x407);
    small.AddString(10020, "second");
    small.AddString(10040, "neutral", 0);
    small.AddUnits(10041, std::u16string{u'a', char16_t(0xD800), u'b'});
    const std::vector<unsigned char> a = small.Build();
    WriteFile(folder / "seed-pe32", a.data(), a.size());

    PeWriter wide(PeWriter::Kind::Pe32Plus);
    wide.SetFiller(700);
    for (std::uint32_t id = 10000; id < 10040; id += 3) {
        wide.AddString(id, "line " + std::to_string(id));
    }
    const std::vector<unsigned char> b = wide.Build();
    WriteFile(folder / "seed-pe64", b.data(), b.size());

    std::error_code ec;
    for (const char* name : {"strings32.dll", "strings64.dll"}) {
        fs::copy_file(fs::path(JIBELOOM_PE_SEEDS) / name, folder / name, ec);
    }
    // Real modules, small ones: large inputs slow every run.
    const fs::path wine = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    for (const char* name : {"write.exe", "hostname.exe", "ipconfig.exe"}) {
        fs::copy_file(wine / name, folder / name, ec);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* base = getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/jibeloom-fuzz-pe.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        abort();
    }
    g_scratch = folder;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_scratch, ec);
    });
    jibeloom::fuzz::SeedFirstEmptyCorpus(*argc, *argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PeStringTable memory = PeStringTable::FromBytes({data, size});

    // The same bytes packed between others, as an archive holds a module.
    const fs::path packed = g_scratch / "packed";
    {
        std::ofstream out(packed, std::ios::binary | std::ios::trunc);
        out << "prefix";
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out << "suffix";
    }
    const PeStringTable file = PeStringTable::FromFile(packed, 6, size);

    if (memory.GetStatus() != file.GetStatus() ||
        memory.Entries().size() != file.Entries().size()) {
        abort();
    }
    if ((memory.GetStatus() == PeStringTable::Status::Ok) != memory.Reason().empty()) {
        abort();  // a reason exactly when the module was not read whole
    }
    if (memory.GetStatus() != PeStringTable::Status::Ok && !memory.Entries().empty()) {
        abort();  // damage gives no strings
    }
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < memory.Entries().size(); ++i) {
        const PeStringTable::Entry& e = memory.Entries()[i];
        if ((i > 0 && e.id <= previous) || e.length == 0 ||
            memory.Text(e) != file.Text(file.Entries()[i]) || memory.Find(e.id) != memory.Text(e)) {
            abort();
        }
        previous = e.id;
    }
    return 0;
}
