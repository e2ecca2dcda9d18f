// Jibeloom: sets the taunts of Vantelle and plays the game's voice lines.

#include <QApplication>

#include "app/TauntApp.h"
#include "ui/FirstPaintProbe.h"
#include "ui/TauntDlg.h"
#include "ui/ToolkitWarmUp.h"
#include "ui/VoiceListLoader.h"
#include "ui/WidgetPrompts.h"

int main(int argc, char* argv[]) {
    // The voice list is built while the toolkit starts.
    jibeloom::CVoiceListLoader::StartBuiltIn();
    QApplication application(argc, argv);
    const jibeloom::CToolkitWarmUp warmUp;

    jibeloom::CTauntApp app(jibeloom::ApplicationNameFromExecutable(
        QCoreApplication::applicationFilePath().toStdString()));
    jibeloom::CWidgetPrompts prompts;
    app.m_runMainWindow = [&app, &prompts] {
        jibeloom::CTauntDlg dialog(app, prompts);
        jibeloom::CFirstPaintProbe::InstallIfAsked(dialog);
        dialog.DoModal();
    };
    app.InitInstance();
    return 0;
}
