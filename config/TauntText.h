#pragma once
// The taunt lines of autoexec.cfg as bytes: finding them, reading their
// values and rewriting them. No file access here, so tests and the fuzzer
// drive exactly the logic that the program uses.
//
// A line ends at CR LF, at LF or at a lone CR; the line end is not part of the
// line and is kept as found. A last line without a line end is still a line.
// A UTF-8 byte-order mark before the first line is not part of that line.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/TauntSlots.h"

namespace jibeloom {

// The slot (index into kTauntSlots) whose key starts `line`, trying the keys
// in kTauntTestOrder; nothing when no key matches. Case matters, and nothing
// is skipped before the key.
std::optional<std::size_t> MatchTauntKey(std::string_view line);

// Reads the value that follows a key: optional blanks or tabs, an optional
// double quote, then an integer by the rules of atoi (white space, an optional
// sign, decimal digits). Gives it as "%i" text, clamped to the range of int;
// nothing when there are no digits.
std::optional<std::string> ParseTauntValue(std::string_view afterKey);

// True when `text` is a voice ID as "%i" gives it: "0", or an optional '-'
// and digits without a leading zero, within the range of int.
bool IsVoiceIdText(std::string_view text);

// The text that a taunt line gets: key, a blank, and the value in quotes.
std::string FormatTauntLine(std::string_view key, std::string_view value);

// Sets every slot that has a taunt line with a value; the last such line of a
// slot wins. Other slots keep their text.
void ReadTauntBytes(std::string_view bytes, CTauntSlots& slots);

// The slots that have a taunt line, with a value or without.
CTauntSlotMask FindTauntLines(std::string_view bytes);

struct CTauntRewrite {
    std::string bytes;                   // the new file content (valid when !badSlot)
    std::size_t changedLines = 0;        // taunt lines whose text was replaced
    std::optional<std::size_t> badSlot;  // a non-empty slot that holds no voice ID
    std::array<bool, kTauntSlotCount> hasLine{};  // the file has a taunt line for the slot
};

// Replaces key, separator and value of every taunt line whose value differs
// from its slot's non-empty value; whatever follows the value on the line (a
// comment, another setting), the line ends and all other bytes stay. A slot
// that is neither empty nor a voice ID stops the rewrite (badSlot), so nothing
// odd reaches the file.
CTauntRewrite RewriteTauntBytes(std::string_view bytes, const CTauntSlots& slots);

}  // namespace jibeloom
