#include "app/LocaleNote.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <string>

#include "support/ScopedEnv.h"

namespace jibeloom {
namespace {

constexpr char kSwitched[] =
    "Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
    "Qt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" instead.\n"
    "If this causes problems, reconfigure your locale. See the locale(1) manual\n"
    "for more information.";
constexpr char kFailed[] =
    "Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
    "Qt depends on a UTF-8 locale, but has failed to switch to one.\n"
    "If this causes problems, reconfigure your locale. See the locale(1) manual\n"
    "for more information.";

// In the C locale of an environment without LANG, making the application
// object tells nothing (a Qt that notes its switch to UTF-8 notes it there),
// and every other message still reaches Qt's own handler: the note of a
// failed switch, a warning, and the switch note's words in a debug message.
TEST(LocaleNoteTest, OnlyQtsNoteOfItsSwitchToUtf8IsKeptQuiet) {
    const test::ScopedEnv all("LC_ALL", nullptr);
    const test::ScopedEnv ctype("LC_CTYPE", nullptr);
    const test::ScopedEnv lang("LANG", nullptr);
    // Qt's handler writes to standard error, not to the journal or a debugger.
    const test::ScopedEnv stderrLogging("QT_FORCE_STDERR_LOGGING", "1");
    SilenceUtf8LocaleSwitchNote();

    testing::internal::CaptureStderr();
    int argc = 1;
    char name[] = "test_locale_note";
    char* argv[] = {name, nullptr};
    {
        const QCoreApplication application(argc, argv);
        qWarning("%s", kSwitched);
        qWarning("%s", kFailed);
        qWarning("an ordinary warning");
        qDebug("%s", kSwitched);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string(kFailed) + "\nan ordinary warning\n" + kSwitched + "\n");
}

}  // namespace
}  // namespace jibeloom
