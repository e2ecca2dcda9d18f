#pragma once
// What the main window's files share: text conversion and the property that
// marks a taunt slot's edit.

#include <QString>

#include <string_view>

namespace jibeloom {

// On each slot's edit: the slot's index in storage order.
inline constexpr const char* kSlotProperty = "tauntSlot";

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace jibeloom
