#pragma once
// Seeds written in code: a fuzz target writes them into the first corpus
// folder named on its command line, when that folder is still empty.

#include <filesystem>
#include <system_error>

namespace jibeloom::fuzz {

template <class WriteSeeds>
void SeedFirstEmptyCorpus(int argc, char** argv, WriteSeeds writeSeeds) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::error_code ec;
        if (arg[0] != '-' && std::filesystem::is_directory(arg, ec) &&
            std::filesystem::is_empty(arg, ec)) {
            writeSeeds(arg);
            return;
        }
    }
}

}  // namespace jibeloom::fuzz
