#pragma once
// The core's messages in English, as the views write them without a
// translation installed, so that a test pins the words the user reads. Link
// jibeloom_front.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

// As front/MessageText.h declares it; without Qt's headers here, whose
// keywords ("slots") the core's tests use as names.
std::string MessageTextUtf8(const CMessage& message);

inline std::string English(const CMessage& message) {
    return MessageTextUtf8(message);
}
// Empty for none.
inline std::string English(const std::optional<CMessage>& message) {
    return message ? English(*message) : std::string();
}
inline std::vector<std::string> English(const std::vector<CMessage>& messages) {
    std::vector<std::string> texts;
    for (const CMessage& message : messages) {
        texts.push_back(English(message));
    }
    return texts;
}

// GoogleTest prints a message as its English text.
inline void PrintTo(const CMessage& message, std::ostream* out) {
    *out << MessageIdName(message.id) << ": " << English(message);
}
inline std::ostream& operator<<(std::ostream& out, const CMessage& message) {
    return out << English(message);
}

}  // namespace jibeloom
