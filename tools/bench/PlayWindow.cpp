// bench_play_window MODE: the window just started, as the program starts it,
// played from at once by one input, for tools/bench/play. MODE is how Play is
// pressed: "mouse" (a click), "keyboard" (its mnemonic), "accessible" (a
// screen reader's press action). Prints, in steady-clock nanoseconds, when
// the window was ready (the list filled, a voice selected, the window active)
// and when the input went in; then how long the input's handling held the UI
// thread and the longest pause of its event loop over the next second; then
// closes.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/TauntApp.h"
#include "front/Translations.h"
#include "ui/TauntDlg.h"
#include "ui/ToolkitWarmUp.h"
#include "ui/WidgetPrompts.h"

namespace {

using Clock = std::chrono::steady_clock;

long long Ns(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

QPushButton* PlayButton(QWidget& window) {
    if (auto* named = window.findChild<QPushButton*>(QStringLiteral("IDC_PLAY"))) {
        return named;
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == jibeloom::CTauntDlg::tr("&Play")) {
            return button;
        }
    }
    return nullptr;
}

bool Ready(QWidget& window, QPushButton* play) {
    if (play == nullptr || !window.isActiveWindow() || !play->isVisible() || !play->isEnabled()) {
        return false;
    }
    // A voice selected too: the window selects the first slot's once its
    // focus arrives, which may come a moment after the window is active.
    const auto lists = window.findChildren<QComboBox*>();
    return std::any_of(lists.begin(), lists.end(),
                       [](QComboBox* c) { return c->count() > 0 && c->currentIndex() >= 0; });
}

bool Press(const std::string& mode, QWidget& window, QPushButton& play) {
    if (mode == "mouse") {
        QTest::mouseClick(&play, Qt::LeftButton);
    } else if (mode == "keyboard") {
        const QKeyCombination key = play.shortcut()[0];
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
    } else if (mode == "accessible") {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&play);
        if (face == nullptr || face->actionInterface() == nullptr) {
            return false;
        }
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 2 ? argv[1] : "";
    QApplication application(argc, argv);
    const jibeloom::CTranslations translations;
    jibeloom::CTauntApp app("jibeloom");
    const jibeloom::CToolkitWarmUp warmUp;
    jibeloom::CWidgetPrompts prompts;
    jibeloom::CTauntDlg dialog(app, prompts, app.SettleGameFolder());

    int rc = 0;
    QTimer poll;
    Clock::time_point input{}, lastTick{};
    Clock::duration longestGap{};
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (input == Clock::time_point{}) {
            QPushButton* play = PlayButton(dialog);
            if (!Ready(dialog, play)) {
                return;
            }
            std::printf("ready-ns %lld\n", Ns(now));
            input = Clock::now();
            if (!Press(mode, dialog, *play)) {
                std::fprintf(stderr, "bench_play_window: no such mode or no press action: %s\n",
                             mode.c_str());
                rc = 2;
                dialog.EndWindow();
                QApplication::quit();
                return;
            }
            lastTick = Clock::now();
            std::printf("input-ns %lld\nhandler-ms %.3f\n", Ns(input), Ms(lastTick - input));
            std::fflush(stdout);
            return;
        }
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (now - input > std::chrono::seconds(1)) {
            std::printf("longest-gap-ms %.3f\n", Ms(longestGap));
            std::fflush(stdout);
            poll.stop();
            // The window only hides itself; the bench ends with it.
            dialog.EndWindow();
            QApplication::quit();
        }
    });
    poll.start();
    dialog.OnInitDialog();
    dialog.show();
    QApplication::exec();
    return rc;
}
