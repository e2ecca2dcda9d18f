#include "cli/ConsoleMain.h"

#include <QCoreApplication>

#include <cstdio>

#include "app/TauntApp.h"
#include "cli/ConsoleCommands.h"
#include "front/Translations.h"

namespace jibeloom {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string RunningApplicationName() {
    return ApplicationNameFromExecutable(QCoreApplication::applicationFilePath().toStdString());
}

int RunConsole(int argc, char* argv[]) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    QCoreApplication application(argc, argv);
    const CTranslations translations;
    // Read again with the translations in place, so that what is wrong with
    // the arguments is told in the user's language.
    const CCommandLine commandLine = ParseCommandLine(arguments);
    CTauntApp app(RunningApplicationName());
    return RunConsoleCommand(commandLine, app, stdout, stderr);
}

bool TakeGivenFolder(int argc, char* argv[], const CCommandLine& commandLine,
                     std::optional<std::string>& folder) {
    folder.reset();
    if (!commandLine.gameFolder) {
        return true;
    }
    folder = GivenGameFolder(*commandLine.gameFolder, nullptr);
    if (!folder) {
        // Told in the user's language, which needs an application object;
        // a core one needs no display.
        QCoreApplication application(argc, argv);
        const CTranslations translations;
        GivenGameFolder(*commandLine.gameFolder, stderr);
    }
    return folder.has_value();
}

}  // namespace jibeloom
