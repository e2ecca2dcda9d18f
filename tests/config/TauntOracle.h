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
    std::string end;  // "\r\n", "\n", "\r" or "" (last line without an end)
};

// A file: an optional UTF-8 byte-order mark, then lines.
struct File {
    std::string mark;
    std::vector<Line> lines;
};

// Any of CR LF, LF and a lone CR ends a line, one byte at a time.
inline File SplitLines(std::string_view bytes) {
    File file;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        file.mark = bytes.substr(0, 3);
        bytes.remove_prefix(3);
    }
    Line current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            current.end = "\n";
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            current.end = "\r\n";
            ++i;
        } else if (c == '\r') {
            current.end = "\r";
        } else {
            current.text += c;
            continue;
        }
        file.lines.push_back(current);
        current = Line();
    }
    if (!current.text.empty()) {
        file.lines.push_back(current);
    }
    return file;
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
// `rest` gets the bytes after the value: after the quote that closes it when
// it is quoted, else after its last digit; all after the key without a value.
inline std::optional<std::string> Value(const std::string& text, const Key& key,
                                        std::string* rest = nullptr) {
    const std::size_t afterKey = key.text.size();
    std::size_t i = text.find_first_not_of(" \t", afterKey);
    if (i == std::string::npos) {
        i = text.size();
    }
    std::size_t restAt = afterKey;
    const bool quoted = i < text.size() && text[i] == '"';
    if (quoted) {
        ++i;
    }
    const std::string number = text.substr(i);  // strtol stops at an embedded NUL, as digits do
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(number.c_str(), &end, 10);
    const bool found = end != number.c_str();
    if (found) {
        restAt = i + static_cast<std::size_t>(end - number.c_str());
    }
    if (quoted && text.find('"', i) != std::string::npos) {
        restAt = text.find('"', i) + 1;
    }
    if (rest != nullptr) {
        *rest = text.substr(restAt);
    }
    if (!found) {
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
    for (const Line& line : SplitLines(bytes).lines) {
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
    const File file = SplitLines(bytes);
    Rewrite out;
    out.bytes = file.mark;
    for (const Line& line : file.lines) {
        const Key* key = FindKey(line.text);
        std::string text = line.text;
        if (key != nullptr) {
            const std::string& wanted = slots.*(key->member);
            std::string rest;
            if (!wanted.empty() && Value(line.text, *key, &rest) != wanted) {
                text = std::string(key->text) + " \"" + wanted + "\"" + rest;
                ++out.changedLines;
            }
        }
        out.bytes += text + line.end;
    }
    return out;
}

// True when some line of `bytes` is a taunt line of `member`.
inline bool HasLine(std::string_view bytes, std::string CTauntSlots::*member) {
    for (const Line& line : SplitLines(bytes).lines) {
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
