// main-window-shot OUT.png [options]: the main window on the sample game, as
// the software centre shows it. Run by the build on a headless X server; the
// options take the pictures a change to the window is looked at in:
//   --voice ID        that voice selected instead of the first slot's
//   --size WxH        the window at that size; --maximised, maximised
//   --locale NAME     the window in that language ("de_DE")
//   --point-size N    the application's font at N points
//   --about           the About box instead of the window

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLocale>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/TauntApp.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "tools/sample/SampleGame.h"
#include "ui/Prompts.h"
#include "ui/AboutDlg.h"
#include "ui/TauntDlg.h"
#include "voice/VoiceLineTable.h"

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
    if (argc < 2) {
        std::fprintf(stderr, "usage: main-window-shot OUT.png [options]\n");
        return 2;
    }
    int voice = -1;
    QSize size;
    bool maximised = false;
    bool about = false;
    QString locale;
    int pointSize = 0;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (arg == QStringLiteral("--voice")) {
            voice = value.toInt();
            ++i;
        } else if (arg == QStringLiteral("--size")) {
            const QStringList wh = value.split(QLatin1Char('x'));
            size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
            ++i;
        } else if (arg == QStringLiteral("--locale")) {
            locale = value;
            ++i;
        } else if (arg == QStringLiteral("--point-size")) {
            pointSize = value.toInt();
            ++i;
        } else if (arg == QStringLiteral("--maximised")) {
            maximised = true;
        } else if (arg == QStringLiteral("--about")) {
            about = true;
        } else {
            std::fprintf(stderr, "main-window-shot: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Nothing of the user's is read or written: settings and game are scratch.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "main-window-shot: no temporary folder\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication application(argc, argv);
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    const jibeloom::CTranslations translations{locale.isEmpty() ? QLocale(QLocale::English)
                                                                : QLocale(locale)};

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
    if (size.isValid()) {
        dialog.resize(size);
    }
    if (maximised) {
        // A headless X server has no window manager to maximise it: the
        // screen's whole room, as a maximised window has.
        dialog.setGeometry(dialog.screen()->availableGeometry());
        dialog.showMaximized();
    } else {
        dialog.show();
    }
    if (!QTest::qWaitForWindowExposed(&dialog, 10000)) {
        std::fprintf(stderr, "main-window-shot: the window never came on screen\n");
        return 1;
    }
    // The first slot's voice selected, as after a start with the focus in its edit.
    dialog.OnSetfocusEdit(0);
    if (voice >= 0) {
        QComboBox* list = dialog.VoiceList();
        list->setCurrentIndex(list->findData(voice, Qt::UserRole));
    }
    QTest::qWait(300);
    if (prompts.m_bSpoke) {
        return 1;
    }
    QWidget* shown = &dialog;
    std::unique_ptr<jibeloom::CAboutDlg> box;
    if (about) {
        const std::optional<jibeloom::CMessage> credit = dialog.Session().SubtitleCredit();
        box = std::make_unique<jibeloom::CAboutDlg>(
            &dialog, credit ? jibeloom::MessageText(*credit) : QString());
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get(), 10000)) {
            return 1;
        }
        QTest::qWait(300);
        shown = box.get();
    }

    // What the X server shows; the offscreen platform has no server to ask.
    QPixmap shot;
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        shot = shown->screen()->grabWindow(shown->winId());
    }
    if (shot.isNull()) {
        shot = shown->grab();
    }
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "main-window-shot: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
