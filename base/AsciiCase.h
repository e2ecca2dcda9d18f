#pragma once
// Letter case of ASCII alone, as file names of the game's platform and the
// registry's names ignore it: no locale, no other script.

#include <string_view>

namespace jibeloom {

// An ASCII capital letter in small, anything else as it is.
char LowerAscii(char c);

// Compares two names ASCII letters without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace jibeloom
