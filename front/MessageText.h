#pragma once
// The core's messages (base/Message.h) in the user's language, for both
// views: each identifier's English source text, marked where it is defined
// here so that lupdate sees it, translated in the context "Messages" and
// filled with its arguments: names as they are, numbers, sizes in one form
// (SizeText), slots by their translated caption, a nested reason put into
// words in turn. The texts have no line ends; the views join messages.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

// The translation context of every message.
inline constexpr const char* kMessageContext = "Messages";

// The identifier's English source text, with %1, %2... where its arguments go.
const char* MessageSource(MessageId id);

// The message in the language of the installed translation.
QString MessageText(const CMessage& message);
// The same as UTF-8, for the command line.
std::string MessageTextUtf8(const CMessage& message);
// Each message's text, in order.
QStringList MessageTexts(const std::vector<CMessage>& messages);

// A taunt slot's texts in the window, translated: its group box ("Death Match
// Taunts"), its button ("Taunt 1"), and its caption in messages ("Death
// Match Taunt 1"); the game's mode names stay as the game spells them.
QString TauntGroupText(std::size_t slot);
QString TauntButtonText(std::size_t slot);
QString TauntSlotCaptionText(std::size_t slot);

}  // namespace jibeloom
