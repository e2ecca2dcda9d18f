// make-sample-game DIR: writes a sample game folder into DIR (made if missing).

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/GamePath.h"
#include "tools/sample/SampleGame.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-game DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(jibeloom::ToFsPath(folder), ec);
    if (ec) {
        std::fprintf(stderr, "make-sample-game: cannot make %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    jibeloom::CSampleGame game;
    std::string error;
    if (!game.Write(folder, error)) {
        std::fprintf(stderr, "make-sample-game: %s\n", error.c_str());
        return 1;
    }
    std::printf("Sample game folder written: %s\n", folder.c_str());
    return 0;
}
