#include "cli/WindowStart.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <system_error>

#include "base/FsPath.h"
#include "cli/CommandLine.h"
#include "config/ShownName.h"
#include "front/Translations.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#include <cerrno>
#endif

namespace jibeloom {

namespace {

namespace fs = std::filesystem;

constexpr int kExitNotFound = 127;
constexpr int kExitCannotRun = 126;

constexpr const char* kCouldNotStart =
    QT_TRANSLATE_NOOP("Console", "Could not start the window program '%1': %2.");

int CouldNotStart(int argc, char* argv[], const fs::path& program, const std::error_code& error) {
    QCoreApplication application(argc, argv);
    const CTranslations translations;
    const QString text = QCoreApplication::translate("Console", kCouldNotStart)
                             .arg(QString::fromStdString(ShownName(FromFsPath(program))),
                                  QString::fromLocal8Bit(error.message()));
    std::fprintf(stderr, "jibeloom: %s\n", text.toStdString().c_str());
    return error == std::errc::no_such_file_or_directory ? kExitNotFound : kExitCannotRun;
}

}  // namespace

#ifdef _WIN32

namespace {

std::wstring RunningProgram() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD size =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The command line after the program's own name, as Windows splits it off
// (quoted, or up to the first blank), blanks before the rest kept.
std::wstring ArgumentsAfterTheProgram(const wchar_t* commandLine) {
    const wchar_t* at = commandLine;
    if (*at == L'"') {
        ++at;
        while (*at != L'\0' && *at != L'"') {
            ++at;
        }
        if (*at == L'"') {
            ++at;
        }
    } else {
        while (*at != L'\0' && *at != L' ' && *at != L'\t') {
            ++at;
        }
    }
    return at;
}

}  // namespace

fs::path WindowProgram() {
    return fs::path(RunningProgram()).replace_extension(L".exe");
}

int StartWindow(int argc, char* argv[]) {
    const fs::path program = WindowProgram();
    std::wstring commandLine =
        L"\"" + program.wstring() + L"\"" + ArgumentsAfterTheProgram(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // None of this console's handles: the window lives on after it.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &started)) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return CouldNotStart(
            argc, argv, program,
            missing ? std::make_error_code(std::errc::no_such_file_or_directory)
                    : std::error_code(static_cast<int>(error), std::system_category()));
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return kExitOk;
}

#else

// Beside this program's own folder; never a path relative to the current
// folder, which would start whatever program lies there.
fs::path WindowProgram(std::error_code& error) {
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || !self.is_absolute()) {
        return {};
    }
    return self.parent_path().parent_path() / "lib" / "jibeloom" / "jibeloom";
}

int StartWindow(int argc, char* argv[]) {
    std::error_code error;
    const fs::path program = WindowProgram(error);
    if (program.empty()) {
        return CouldNotStart(
            argc, argv, "lib/jibeloom/jibeloom",
            error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    }
    ::execv(program.c_str(), argv);
    return CouldNotStart(argc, argv, program, std::error_code(errno, std::generic_category()));
}

#endif

}  // namespace jibeloom
