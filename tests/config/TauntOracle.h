#pragma once
// A deliberately plain model of how taunt lines are read and rewritten,
// written apart from the program's code so that the property test and the
// fuzzer can hold the real implementation against it.

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/TauntSlots.h"

namespace jibeloom::test::oracle {

struct Key {
    std::string_view text;
    std::string CTauntSlots::*member;
};

// In the order lines are tested against them.
inline const Key kKeys[] = {
    {"\"TauntDM0\"", &CTauntSlots::m_strTauntDM0},
    {"\"TauntDM1\"", &CTauntSlots::m_strTauntDM1},
    {"\"TauntDM2\"", &CTauntSlots::m_strTauntDM2},
    {"\"TauntDM3\"", &CTauntSlots::m_strTauntDM3},
    {"\"TauntUnity0\"", &CTauntSlots::m_strTauntUnity0},
    {"\"TauntUnity1\"", &CTauntSlots::m_strTauntUnity1},
    {"\"TauntUnity2\"", &CTauntSlots::m_strTauntUnity2},
    {"\"TauntUnity3\"", &CTauntSlots::m_strTauntUnity3},
    {"\"TauntHARM0\"", &CTauntSlots::m_strTauntHARM0},
    {"\"TauntHARM1\"", &CTauntSlots::m_strTauntHARM1},
    {"\"TauntHARM2\"", &CTauntSlots::m_strTauntHARM2},
    {"\"TauntHARM3\"", &CTauntSlots::m_strTauntHARM3},
};

struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n" or "" (last line without LF)
};

inline std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::string current;
    for (char c : bytes) {
        if (c != '\n') {
            current += c;
            continue;
        }
        Line line;
        if (!current.empty() && current.back() == '\r') {
            current.pop_back();
            line.end = "\r\n";
        } else {
            line.end = "\n";
        }
        line.text = current;
        lines.push_back(line);
        current.clear();
    }
    if (!current.empty()) {
        lines.push_back({current, ""});
    }
    return lines;
}

inline const Key* FindKey(const std::string& text) {
    for (const Key& key : kKeys) {
        if (text.size() >= key.text.size() && text.compare(0, key.text.size(), key.text) == 0) {
            return &key;
        }
    }
    return nullptr;
}

// The value after the key: blanks or tabs, an optional quote, then strtol.
inline std::optional<std::string> Value(const std::string& text, const Key& key) {
    std::size_t i = key.text.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (i < text.size() && text[i] == '"') {
        ++i;
    }
    const std::string rest = text.substr(i);  // strtol stops at an embedded NUL, as digits do
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str()) {
        return std::nullopt;
    }
    if (value > INT_MAX) {
        value = INT_MAX;
    }
    if (value < INT_MIN) {
        value = INT_MIN;
    }
    return std::to_string(value);
}

inline bool IsVoiceId(const std::string& s) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() &&
           std::to_string(value) == s;
}

// The slots after reading `bytes` into `slots`.
inline CTauntSlots Read(std::string_view bytes, CTauntSlots slots) {
    for (const Line& line : SplitLines(bytes)) {
        if (const Key* key = FindKey(line.text)) {
            if (auto value = Value(line.text, *key)) {
                slots.*(key->member) = *value;
            }
        }
    }
    return slots;
}

struct Rewrite {
    std::string bytes;
    std::size_t changedLines = 0;
};

// The file after saving `slots` (all empty or voice IDs) into it.
inline Rewrite Save(std::string_view bytes, const CTauntSlots& slots) {
    Rewrite out;
    for (const Line& line : SplitLines(bytes)) {
        const Key* key = FindKey(line.text);
        std::string text = line.text;
        if (key != nullptr) {
            const std::string& wanted = slots.*(key->member);
            if (!wanted.empty() && Value(line.text, *key) != wanted) {
                text = std::string(key->text) + " \"" + wanted + "\"";
                ++out.changedLines;
            }
        }
        out.bytes += text + line.end;
    }
    return out;
}

// True when some line of `bytes` is a taunt line of `member`.
inline bool HasLine(std::string_view bytes, std::string CTauntSlots::*member) {
    for (const Line& line : SplitLines(bytes)) {
        const Key* key = FindKey(line.text);
        if (key != nullptr && key->member == member) {
            return true;
        }
    }
    return false;
}

inline bool SameSlots(const CTauntSlots& a, const CTauntSlots& b) {
    for (const Key& key : kKeys) {
        if (a.*(key.member) != b.*(key.member)) {
            return false;
        }
    }
    return true;
}

}  // namespace jibeloom::test::oracle
