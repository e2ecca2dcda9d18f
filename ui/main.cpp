// Jibeloom: sets the taunts of Vantelle and plays the game's voice lines.

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/ExitSignals.h"
#include "app/InterruptedSaves.h"
#include "app/LocaleNote.h"
#include "app/RunningMark.h"
#include "app/TauntApp.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleCommands.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "rez/PrivateTempFolder.h"
#include "ui/FirstPaintProbe.h"
#include "ui/TauntDlg.h"
#include "ui/ToolkitWarmUp.h"
#include "ui/WidgetPrompts.h"
#include "voice/Background.h"
#ifdef _WIN32
#include "ui/WinConsole.h"
#endif

namespace {

std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}

std::string ApplicationName() {
    return jibeloom::ApplicationNameFromExecutable(
        QCoreApplication::applicationFilePath().toStdString());
}

// The folder of --game-folder, if given; false, after telling why, when it is no folder.
bool TakeGivenFolder(int argc, char* argv[], const jibeloom::CCommandLine& commandLine,
                     std::optional<std::string>& folder) {
    if (commandLine.gameFolder) {
        folder = jibeloom::GivenGameFolder(*commandLine.gameFolder, nullptr);
        if (!folder) {
            // Told in the user's language, which needs an application object;
            // a core one needs no display.
            QCoreApplication application(argc, argv);
            const jibeloom::CTranslations translations;
            jibeloom::GivenGameFolder(*commandLine.gameFolder, stderr);
        }
        return folder.has_value();
    }
    folder.reset();
    return true;
}

// A command without a window: no display needed, nothing of the window made.
int RunConsole(int argc, char* argv[]) {
    const std::vector<std::string> arguments = Arguments(argc, argv);
    QCoreApplication application(argc, argv);
    const jibeloom::CTranslations translations;
    // Read again with the translations in place, so that what is wrong with
    // the arguments is told in the user's language.
    const jibeloom::CCommandLine commandLine = jibeloom::ParseCommandLine(arguments);
    jibeloom::CTauntApp app(ApplicationName());
    return jibeloom::RunConsoleCommand(commandLine, app, stdout, stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    jibeloom::SilenceUtf8LocaleSwitchNote();
#ifdef _WIN32
    jibeloom::UseParentConsole();
#endif
    // Before anything else, for the whole run, the window's or a command's:
    // the installer and the uninstaller wait while it is there.
    jibeloom::MarkRunning();
    // The toolkit's own options (-platform, -style...) are passed over here
    // and left in argv for the toolkit.
    const jibeloom::CCommandLine commandLine = jibeloom::ParseCommandLine(Arguments(argc, argv));
    // Wrong arguments are told, and the commands run, without a window.
    if (commandLine.action != jibeloom::ConsoleAction::Window || !commandLine.error.empty()) {
        return RunConsole(argc, argv);
    }

    // A folder that is not there is told before the toolkit looks for a display.
    std::optional<std::string> folder;
    if (!TakeGivenFolder(argc, argv, commandLine, folder)) {
        return jibeloom::kExitNoGameFolder;
    }

    QApplication application(argc, argv);
    const jibeloom::CTranslations translations;
    jibeloom::CTauntApp app(ApplicationName(), folder);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.jibeloom"));

    jibeloom::CExitSignals exitSignals;
    // Private temporary folders of earlier runs that were killed go, in the
    // background; the folders of runs still going stay. With no thread to
    // spare they go at a later start.
    std::future<int> sweep =
        jibeloom::RunInBackground([] { return jibeloom::PrivateTempFolder::RemoveStale(); });
    const jibeloom::CToolkitWarmUp warmUp;

    jibeloom::CWidgetPrompts prompts;
    // A save that a kill cut short while it rewrote a file in place is
    // settled before the window reads any file, and told once.
    for (const jibeloom::CMessage& message :
         jibeloom::SettleInterruptedSaves(app.GetApplicationName())) {
        prompts.ShowMessage(nullptr, jibeloom::MessageText(message),
                            jibeloom::PromptSeverity(message.severity));
    }
    jibeloom::CTauntDlg dialog(app, prompts, app.SettleGameFolder());
    exitSignals.SetCleanUp([&dialog] { dialog.EndAtOnce(); });
    jibeloom::CFirstPaintProbe::InstallIfAsked(dialog);
    dialog.DoModal();
    exitSignals.SetCleanUp({});
    // The program ends when the window closes, however it closed.
    return 0;
}
