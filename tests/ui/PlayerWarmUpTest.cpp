// When the window loads the sound system: not for the idle window, which
// would carry it for nothing, but on the way to Play. Its own executable,
// since it looks at what the whole process has loaded.
#include <gtest/gtest.h>
#include <link.h>

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/FilledWindow.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "voice/VoicePlayer.h"

namespace jibeloom {
namespace {

bool SoundSystemLoaded() {
    bool loaded = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("libjibeloom-gst") != std::string::npos ||
                name.find("libgstreamer") != std::string::npos) {
                *static_cast<bool*>(data) = true;
            }
            return 0;
        },
        &loaded);
    return loaded;
}

TEST(PlayerWarmUp, TheIdleWindowLoadsNoSoundUntilTheVoiceFieldGetsTheFocus) {
    test::EnsureQApplication();
    const test::TempDir data;
    const test::TempDir folder;
    CSampleGame game;
    game.m_aVoiceIds = {10000, 10001};
    game.m_bSubtitleModule = false;
    std::string error;
    ASSERT_TRUE(game.Write(folder.str(), error)) << error;
    const test::ProfileHome home;
    CTauntApp app(home.AppName());
    test::ScriptedPrompts prompts;
    auto window = std::make_unique<CTauntDlg>(app, prompts, CSettledGameFolder{folder.str() + "/", {}},
                                              CVoiceLineTable::BuiltIn(), "fakesink");
    window->OnInitDialog();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    ASSERT_TRUE(test::WaitForVoiceList(*window));

    // Shown, filled, a slot visited and its voice selected: nothing of the sound system.
    window->findChild<QLineEdit*>(QStringLiteral("IDC_EDIT_DM3"))->setFocus(Qt::TabFocusReason);
    QTest::qWait(0);
    EXPECT_FALSE(SoundSystemLoaded());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), window->VoiceList());
    EXPECT_TRUE(CVoicePlayer::WaitUntilReady());
    EXPECT_TRUE(SoundSystemLoaded());
    window->EndWindow();
}

}  // namespace
}  // namespace jibeloom
