#pragma once
// Paths compared as paths: the program writes the separator of its platform
// (a folder it appends one to ends in '\' on Windows), while tests spell
// their expectations with '/'. Slashed gives a text with every Windows
// separator written as '/', on Windows only; elsewhere '\' is a character
// like any other and the text stays as it is.

#include <filesystem>
#include <string>
#include <vector>

namespace jibeloom::test {

inline std::string Slashed(std::string text) {
#ifdef _WIN32
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
#endif
    return text;
}

inline std::vector<std::string> Slashed(std::vector<std::string> texts) {
    for (std::string& text : texts) {
        text = Slashed(std::move(text));
    }
    return texts;
}

// Renames `from` to `to`, which may differ from it in letter case alone:
// through a name of its own, as Wine keeps the old spelling of a file
// renamed straight to another case of its name.
inline void Respell(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::path between = from;
    between += ".respelt";
    std::filesystem::rename(from, between);
    std::filesystem::rename(between, to);
}

}  // namespace jibeloom::test
