#pragma once
// UTF-8 encoding of code points and of UTF-16 text.

#include <span>
#include <string>
#include <string_view>

namespace jibeloom {

// The byte-order mark that may open a UTF-8 text.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Appends the UTF-8 bytes of `codePoint` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends `units` as UTF-8: a pair of surrogates joins into one code point,
// a surrogate without its partner becomes U+FFFD. A NUL unit is kept.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view units);
// The same for units stored little-endian, two bytes each; an odd last byte
// is no unit.
void AppendUtf16LeAsUtf8(std::string& out, std::span<const unsigned char> bytes);

}  // namespace jibeloom
