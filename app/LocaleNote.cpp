#include "app/LocaleNote.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace jibeloom {
namespace {

std::atomic<QtMessageHandler> g_previous{nullptr};

// Qt's note as Qt 6.8 words it; were the words to change, the note
// would show again rather than anything else be kept quiet.
bool IsSwitchNote(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("Detected locale \"")) &&
           message.contains(QLatin1String("Qt depends on a UTF-8 locale, and has switched to"));
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsSwitchNote(type, message)) {
        return;
    }
    if (const QtMessageHandler previous = g_previous.load()) {
        previous(type, context, message);
    }
}

}  // namespace

void SilenceUtf8LocaleSwitchNote() {
    if (g_previous.load() != nullptr) {
        return;
    }
    // Qt hands back its own handler when none was installed.
    g_previous.store(qInstallMessageHandler(Handler));
}

}  // namespace jibeloom
