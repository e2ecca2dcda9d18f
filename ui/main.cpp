// Jibeloom's window program: sets the taunts of Vantelle and plays the
// game's voice lines. Users start it through the command-line program
// (cli/main.cpp); given a command itself, as a script or a shortcut may give
// it, it runs the command as that program does, writing to the standard
// streams it was given (on Windows, a window program has no console).

#include <QApplication>

#include <future>
#include <optional>
#include <string>

#include "app/ExitSignals.h"
#include "app/InterruptedSaves.h"
#include "app/LocaleNote.h"
#include "app/RunningMark.h"
#include "app/TauntApp.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleMain.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "ui/FirstPaintProbe.h"
#include "ui/TauntDlg.h"
#include "ui/ToolkitWarmUp.h"
#include "ui/WidgetPrompts.h"

int main(int argc, char* argv[]) {
    jibeloom::SilenceUtf8LocaleSwitchNote();
    // Before anything else, for the whole run, the window's or a command's:
    // the installer and the uninstaller wait while it is there.
    jibeloom::MarkRunning();
    // The toolkit's own options (-platform, -style...) are passed over here
    // and left in argv for the toolkit.
    const jibeloom::CCommandLine commandLine =
        jibeloom::ParseCommandLine(jibeloom::ProgramArguments(argc, argv));
    // Wrong arguments are told, and the commands run, without a window.
    if (commandLine.action != jibeloom::ConsoleAction::Window || !commandLine.error.empty()) {
        return jibeloom::RunConsole(argc, argv);
    }

    // A folder that is not there is told before the toolkit looks for a display.
    std::optional<std::string> folder;
    if (!jibeloom::TakeGivenFolder(argc, argv, commandLine, folder)) {
        return jibeloom::kExitNoGameFolder;
    }

    QApplication application(argc, argv);
    const jibeloom::CTranslations translations;
    jibeloom::CTauntApp app(jibeloom::RunningApplicationName(), folder);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.jibeloom"));

    jibeloom::CExitSignals exitSignals;
    const jibeloom::CToolkitWarmUp warmUp;

    jibeloom::CWidgetPrompts prompts;
    // Before the window reads any file; the stale temporary folders go in
    // the background (with no thread to spare, at a later start).
    std::future<int> sweep;
    for (const jibeloom::CMessage& message :
         jibeloom::SettleEarlierRuns(app.GetApplicationName(), &sweep)) {
        prompts.ShowMessage(nullptr, jibeloom::MessageText(message),
                            jibeloom::PromptSeverity(message.severity));
    }
    jibeloom::CTauntDlg dialog(app, prompts, app.SettleGameFolder());
    exitSignals.SetCleanUp([&dialog] { dialog.EndAtOnce(); });
    jibeloom::CFirstPaintProbe::InstallIfAsked(dialog);
    dialog.OnInitDialog();
    dialog.show();
    QApplication::exec();
    exitSignals.SetCleanUp({});
    // The program ends when the window closes, however it closed.
    return 0;
}
