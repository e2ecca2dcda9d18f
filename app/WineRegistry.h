#pragma once
// Reads string values out of a Wine registry file such as system.reg: a text
// file of "[key path] time" section lines, each followed by its values as
// "name"=value lines, with names and strings in C-like escapes.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jibeloom {

// Longest line looked at. Longer lines (giant values of other keys, damage)
// are skipped in constant memory; no legal Windows path comes near it.
inline constexpr size_t kMaxWineRegistryLine = size_t{4} << 20;

// For each of `keyPaths` (key names joined by '\', relative to the file's
// root), the string value named `valueName` of that key, in UTF-8 and up to a
// first NUL; nothing when the key or the value is missing or the value is not
// a string. Key and value names compare without regard to ASCII letter case,
// as the registry does. When a value is defined more than once, the last
// definition counts, as when Wine loads the file. Damaged lines are skipped.
// For speed, only section lines that hold the longest key name shared by all
// of `keyPaths` as Wine writes it (unescaped, in any letter case) are looked
// at closely; a key line that spells that name's letters as escapes is not
// recognised.
std::vector<std::optional<std::string>> ReadWineRegistryStrings(
    std::istream& in, const std::vector<std::string>& keyPaths, std::string_view valueName);

}  // namespace jibeloom
