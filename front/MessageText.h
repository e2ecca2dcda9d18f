#pragma once
// Messages in the user's language. The core (config, rez, pe, voice, app)
// has no Qt and says everything in English; the window and the command line
// show its messages through TranslateMessage, which knows the core's
// message templates, matches the English text against them, and fills the
// translated template with the pieces it took out: names and paths as they
// are, a reason that is itself a known phrase ("permission was denied")
// translated in turn. A message it does not know is shown as it came.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jibeloom {

// The English message in the language of the installed translation; the
// lines of a message of several lines each on their own when the whole is
// no known message.
QString TranslateMessage(std::string_view english);
// The same as UTF-8, for the command line.
std::string TranslateMessageUtf8(std::string_view english);

// The known templates the English message is made of (numbers below
// MessageTemplateCount()), the whole first, then those of its pieces; empty
// for a message that is none of them.
std::vector<std::size_t> MessageTemplatesOf(std::string_view english);
std::size_t MessageTemplateCount();

// A taunt slot's texts in the window, translated: its group box ("Death Match
// Taunts"), its button ("Taunt 1"), and its caption in messages ("Death
// Match Taunt 1"); the game's mode names stay as the game spells them.
QString TauntGroupText(std::size_t slot);
QString TauntButtonText(std::size_t slot);
QString TauntSlotCaptionText(std::size_t slot);

}  // namespace jibeloom
