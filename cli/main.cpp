// jibeloom: the command a user types. It runs the commands (--list, --show,
// --set, --play, --find-games, --help, --version) with Qt Core alone, and
// hands a start without one to the window program.

#include <optional>
#include <string>

#include "app/LocaleNote.h"
#include "app/RunningMark.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleMain.h"
#include "cli/ConsoleStreams.h"
#include "cli/WindowStart.h"

int main(int argc, char* argv[]) {
    jibeloom::SilenceUtf8LocaleSwitchNote();
    jibeloom::UseUtf8Console();
    // For the whole run of a command: the installer and the uninstaller wait
    // while it is there.
    jibeloom::MarkRunning();
    const jibeloom::CCommandLine commandLine =
        jibeloom::ParseCommandLine(jibeloom::ProgramArguments(argc, argv));
    if (commandLine.action != jibeloom::ConsoleAction::Window || !commandLine.error.empty()) {
        return jibeloom::RunConsole(argc, argv);
    }
    // A folder that is not there is told here, where the console still is.
    std::optional<std::string> folder;
    if (!jibeloom::TakeGivenFolder(argc, argv, commandLine, folder)) {
        return jibeloom::kExitNoGameFolder;
    }
    return jibeloom::StartWindow(argc, argv);
}
