#include "cli/ConsoleStreams.h"

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace jibeloom {

#ifdef _WIN32

namespace {

UINT g_nConsoleCodePage = 0;

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool IsClosedPipe(int error) {
    // The C library's errno for it varies (EPIPE, EINVAL under Wine): the
    // system's own code says it. Windows tells a write to a pipe whose
    // reader is gone as "the pipe is being closed"; Wine as "no process is
    // on the other end".
    const auto closed = [](unsigned long code) {
        return code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED ||
               code == ERROR_BROKEN_PIPE;
    };
    return error == EPIPE || closed(GetLastError()) || closed(_doserrno);
}

void UseUtf8Console() {
    if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) {
        return;
    }
    g_nConsoleCodePage = GetConsoleOutputCP();
    if (g_nConsoleCodePage == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) {
        return;
    }
    std::atexit([] { SetConsoleOutputCP(g_nConsoleCodePage); });
}

#else

bool IsClosedPipe(int error) {
    return error == EPIPE;
}

void UseUtf8Console() {}

#endif

}  // namespace jibeloom
