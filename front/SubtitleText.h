#pragma once
// A voice line's subtitle as the views show it (the window's list, its
// subtitle box and search, --list): the game's own text as it is, never
// translated, and for a voice line without one "(no subtitle)" in the user's
// language.

#include <QString>

#include <string_view>

namespace jibeloom {

// `subtitle` is the voice line's text, UTF-8; empty for none.
QString SubtitleText(std::string_view subtitle);

// What stands for a missing subtitle, in the user's language.
QString NoSubtitleText();

}  // namespace jibeloom
