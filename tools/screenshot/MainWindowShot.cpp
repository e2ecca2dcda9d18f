// main-window-shot OUT.png: the main window on the sample game, as the
// software centre shows it. Run by the build on a headless X server.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include "app/TauntApp.h"
#include "tools/sample/SampleGame.h"
#include "ui/Prompts.h"
#include "ui/TauntDlg.h"

namespace {

// The window must come up without a word to say; any box would be a fault
// worth seeing before a picture of it is published.
class NoPrompts : public jibeloom::IPrompts {
public:
    void ShowMessage(QWidget*, const QString& text, Severity) override {
        std::fprintf(stderr, "main-window-shot: the window said: %s\n", qPrintable(text));
        m_bSpoke = true;
    }
    jibeloom::SaveChangesAnswer AskSaveChanges(QWidget*, const QString& text) override {
        std::fprintf(stderr, "main-window-shot: the window asked: %s\n", qPrintable(text));
        m_bSpoke = true;
        return jibeloom::SaveChangesAnswer::Cancel;
    }
    bool AskYesNo(QWidget*, const QString& text, SafeAnswer) override {
        std::fprintf(stderr, "main-window-shot: the window asked: %s\n", qPrintable(text));
        m_bSpoke = true;
        return false;
    }
    std::unique_ptr<jibeloom::IFolderPicker> MakeFolderPicker(QWidget*) override {
        std::fprintf(stderr, "main-window-shot: the window asked for a folder\n");
        m_bSpoke = true;
        return std::make_unique<CancelledPicker>();
    }
    int RunDialog(QDialog&) override {
        std::fprintf(stderr, "main-window-shot: the window opened a dialog\n");
        m_bSpoke = true;
        return 0;
    }
    bool m_bSpoke = false;

private:
    class CancelledPicker : public jibeloom::IFolderPicker {
    public:
        void SetTitle(jibeloom::CMessage) override {}
        void SetStartFolder(std::string) override {}
        bool Browse() override { return false; }
        std::string GetPath() const override { return {}; }
    };
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: main-window-shot OUT.png\n");
        return 2;
    }
    // Nothing of the user's is read or written: settings and game are scratch.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "main-window-shot: no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication application(argc, argv);

    const std::string game = (scratch.path() + QStringLiteral("/game/")).toStdString();
    QDir().mkpath(QString::fromStdString(game));
    std::string error;
    if (!jibeloom::CSampleGame().Write(game, error)) {
        std::fprintf(stderr, "main-window-shot: %s\n", error.c_str());
        return 1;
    }

    jibeloom::CTauntApp app("jibeloom");
    NoPrompts prompts;
    jibeloom::CTauntDlg dialog(app, prompts, jibeloom::CSettledGameFolder{game, {}},
                               jibeloom::CVoiceLineTable::BuiltIn(), "fakesink");
    dialog.OnInitDialog();
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog, 10000)) {
        std::fprintf(stderr, "main-window-shot: the window never came on screen\n");
        return 1;
    }
    // The first slot's voice selected, as after a start with the focus in its edit.
    dialog.OnSetfocusEdit(0);
    QTest::qWait(300);
    if (prompts.m_bSpoke) {
        return 1;
    }

    // What the X server shows; the offscreen platform has no server to ask.
    QPixmap shot;
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        shot = dialog.screen()->grabWindow(dialog.winId());
    }
    if (shot.isNull()) {
        shot = dialog.grab();
    }
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "main-window-shot: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
