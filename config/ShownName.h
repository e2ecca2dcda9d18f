#pragma once
// A file or folder name as it goes into a message: a terminal would act on
// the escape sequences and line breaks a hostile name can hold, and a message
// box would break its lines there, so control characters are shown escaped.

#include <string>
#include <string_view>

namespace jibeloom {

// `name` with each control character written out: "\n", "\t" and "\r" for
// those, "\xHH" for the other bytes below 0x20 and for 0x7F, and "\u00HH" for
// the C1 controls (U+0080 to U+009F) written in UTF-8, which some terminals
// obey as well. Everything else stays as it is: backslashes (Windows paths stay
// readable), text beyond ASCII, and bytes that are no valid UTF-8.
std::string ShownName(std::string_view name);

}  // namespace jibeloom
