// make-sample-game [--voices N] DIR: writes a sample game folder into DIR
// (made if missing). --voices N archives the consecutive voices 10000 to
// 10000 + N - 1 (short tunes) instead of every voice of the list,
// for benchmarks.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/FsPath.h"
#include "tools/sample/SampleGame.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: make-sample-game [--voices N] DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    jibeloom::CSampleGame game;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--voices") {
        if (arg + 1 >= argc) {
            return Usage();
        }
        char* end = nullptr;
        const long count = std::strtol(argv[arg + 1], &end, 10);
        if (end == argv[arg + 1] || *end != '\0' || count < 0 || count > 100000) {
            return Usage();
        }
        game.m_aVoiceIds.clear();
        game.m_dVoiceSeconds = 0.1;  // the catalogue is what counts, not the sound
        for (long i = 0; i < count; ++i) {
            game.m_aVoiceIds.push_back(10000 + static_cast<int>(i));
        }
        arg += 2;
    }
    if (arg + 1 != argc) {
        return Usage();
    }
    const std::string folder = argv[arg];
    std::error_code ec;
    std::filesystem::create_directories(jibeloom::ToFsPath(folder), ec);
    if (ec) {
        std::fprintf(stderr, "make-sample-game: cannot make %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::string error;
    if (!game.Write(folder, error)) {
        std::fprintf(stderr, "make-sample-game: %s\n", error.c_str());
        return 1;
    }
    std::printf("Sample game folder written: %s\n", folder.c_str());
    return 0;
}
