/*
 * Turns a UTF-8 subtitle into a QString, or a placeholder when empty.
 */
#include "front/SubtitleText.h"

#include <QCoreApplication>

namespace jibeloom {

QString SubtitleText(std::string_view subtitle) {
    if (subtitle.empty()) {
        return NoSubtitleText();
    }
    // The size is passed since a string_view need not be null-terminated.
    return QString::fromUtf8(subtitle.data(), static_cast<qsizetype>(subtitle.size()));
}

QString NoSubtitleText() {
    return QCoreApplication::translate("VoiceLines", "(no subtitle)");
}

}  // namespace jibeloom
