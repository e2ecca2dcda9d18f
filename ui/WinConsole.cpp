#include "ui/WinConsole.h"

#include <windows.h>

#include <cstdio>

namespace jibeloom {

namespace {

// A handle the program was given (a file, a pipe, a console): keep it.
bool HasStream(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
    const bool haveOut = HasStream(STD_OUTPUT_HANDLE);
    const bool haveErr = HasStream(STD_ERROR_HANDLE);
    if ((haveOut && haveErr) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    // The console takes the UTF-8 that the program writes.
    SetConsoleOutputCP(CP_UTF8);
    if (!haveOut && std::freopen("CONOUT$", "w", stdout) != nullptr) {
        std::setvbuf(stdout, nullptr, _IOLBF, 4096);
    }
    if (!haveErr && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
}

}  // namespace jibeloom
