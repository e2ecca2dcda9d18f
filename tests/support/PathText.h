#pragma once
// Paths compared as paths: the program writes the separator of its platform
// (a folder it appends one to ends in '\' on Windows), while tests spell
// their expectations with '/'. Slashed gives a text with every Windows
// separator written as '/', on Windows only; elsewhere '\' is a character
// like any other and the text stays as it is.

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

}  // namespace jibeloom::test
