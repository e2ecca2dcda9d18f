#include "app/WineRegistry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/AsciiCase.h"
#include "base/Utf8.h"

namespace jibeloom {

namespace {

using Units = std::u16string;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return static_cast<unsigned>(c - 'A' + 10);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\r' || s[i] == '\f' || s[i] == '\v')) {
        ++i;
    }
    return s.substr(i);
}

void AppendCodePoint(Units& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// A literal byte of 128 or more: Wine itself never writes one, so it comes
// from an editor, most likely in UTF-8. Anything else is taken as Latin-1.
void DecodeLiteralByte(std::string_view s, size_t& i, Units& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07u;
    }
    if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
        char32_t v = cp;
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0u) != 0x80u) {
                ok = false;
                break;
            }
            v = (v << 6) | (b & 0x3Fu);
        }
        const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
            AppendCodePoint(out, v);
            i += static_cast<size_t>(extra) + 1;
            return;
        }
    }
    out += static_cast<char16_t>(b0);
    ++i;
}

// Decodes an escaped string from s[i] up to the unescaped `close`, as Wine
// writes them: \\ \" \[ \] for themselves, C escapes, \x with up to four hex
// digits (one UTF-16 code unit) and up to three octal digits. Leaves i after
// `close`; nothing when the string is not closed on its line.
std::optional<Units> DecodeString(std::string_view s, size_t& i, char close) {
    Units out;
    while (i < s.size()) {
        const char c = s[i];
        if (c == close) {
            ++i;
            return out;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            DecodeLiteralByte(s, i, out);
            continue;
        }
        if (c != '\\') {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        if (++i == s.size()) {
            return std::nullopt;
        }
        const char e = s[i];
        static constexpr std::string_view kLetters = "abtnvfre";
        static constexpr std::array<char16_t, 8> kCodes = {7, 8, 9, 10, 11, 12, 13, 27};
        if (const size_t k = kLetters.find(e); k != std::string_view::npos) {
            out += kCodes[k];
            ++i;
        } else if (e == 'x') {
            ++i;
            if (i == s.size() || !IsHexDigit(s[i])) {
                out += u'x';
                continue;
            }
            unsigned v = 0;
            for (int n = 0; n < 4 && i < s.size() && IsHexDigit(s[i]); ++n, ++i) {
                v = v * 16 + HexValue(s[i]);
            }
            out += static_cast<char16_t>(v);
        } else if (e >= '0' && e <= '7') {
            unsigned v = 0;
            for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i) {
                v = v * 8 + static_cast<unsigned>(s[i] - '0');
            }
            out += static_cast<char16_t>(v);
        } else if (static_cast<unsigned char>(e) >= 0x80) {
            DecodeLiteralByte(s, i, out);
        } else {
            out += static_cast<char16_t>(e);
            ++i;
        }
    }
    return std::nullopt;
}

// UTF-16 to UTF-8, up to a first NUL; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view units) {
    std::string out;
    AppendUtf16AsUtf8(out, units.substr(0, units.find(u'\0')));
    return out;
}

std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            if (i > start) {
                parts.emplace_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

bool SameKey(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!EqualsNoCase(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// What a line of a value's hex bytes was.
enum class HexLine { Damaged, Last, Continued };

// Collects the value's hex bytes ("hex(1):4c,00,...", continued over lines
// that end in '\').
HexLine AppendHexBytes(std::string_view s, std::string& bytes) {
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (IsBlank(c) || c == ',' || c == '\r') {
            ++i;
        } else if (c == '\\') {
            return TrimLeft(s.substr(i + 1)).empty() ? HexLine::Continued : HexLine::Damaged;
        } else if (i + 1 < s.size() && IsHexDigit(c) && IsHexDigit(s[i + 1])) {
            bytes += static_cast<char>(HexValue(c) * 16 + HexValue(s[i + 1]));
            i += 2;
        } else {
            return HexLine::Damaged;
        }
    }
    return HexLine::Last;
}

std::string Utf16LeBytesToUtf8(const std::string& bytes) {
    Units units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(lo | (hi << 8));
    }
    return ToUtf8(units);
}

class LineParser {
public:
    LineParser(const std::vector<std::string>& keyPaths, std::string_view valueName)
        : m_valueName(valueName), m_results(keyPaths.size()) {
        for (const std::string& path : keyPaths) {
            m_keys.push_back(SplitKeyPath(path));
        }
        m_marker = ChooseMarker(m_keys);
    }

    // Text that every section line of our keys holds, in small letters; empty
    // when there is none to go by.
    const std::string& Marker() const { return m_marker; }

    // True while no line can matter but a section line of one of our keys.
    bool Idle() const { return m_current == kNone && !m_pendingHex; }

    void Line(std::string_view line, bool overlong) {
        if (m_pendingHex) {
            // A line that does not continue the value (too long to be ours, or
            // not hex) drops the value and is read as what it is, so that a
            // section line still ends the key.
            if (!overlong && ContinueHex(line)) {
                return;
            }
            m_pendingHex = false;
        }
        line = TrimLeft(line);
        if (line.empty()) {
            return;
        }
        if (line[0] == '[') {
            // A section line that is too long or damaged still ends the
            // previous key: its values must not land there.
            m_current = overlong ? kNone : MatchSection(line.substr(1));
            return;
        }
        if (overlong || m_current == kNone || (line[0] != '"' && line[0] != '@')) {
            return;
        }
        Value(line);
    }

    std::vector<std::optional<std::string>> Take() { return std::move(m_results); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The longest key name that all keys share and that Wine writes as it
    // stands (printable ASCII that it does not escape in key names).
    static std::string ChooseMarker(const std::vector<std::vector<std::string>>& keys) {
        std::string best;
        if (keys.empty()) {
            return best;
        }
        for (const std::string& name : keys[0]) {
            const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
                return c >= 0x20 && c < 0x7f && c != '\\' && c != '[' && c != ']' && c != '"';
            });
            const bool shared = std::all_of(keys.begin(), keys.end(), [&](const auto& key) {
                return std::any_of(key.begin(), key.end(), [&](const std::string& other) {
                    return EqualsNoCase(name, other);
                });
            });
            if (plain && shared && name.size() > best.size()) {
                best = name;
            }
        }
        std::transform(best.begin(), best.end(), best.begin(), LowerAscii);
        return best;
    }

    size_t MatchSection(std::string_view s) const {
        size_t i = 0;
        const std::optional<Units> name = DecodeString(s, i, ']');
        if (!name) {
            return kNone;
        }
        const std::vector<std::string> parts = SplitKeyPath(ToUtf8(*name));
        for (size_t k = 0; k < m_keys.size(); ++k) {
            if (SameKey(parts, m_keys[k])) {
                return k;
            }
        }
        return kNone;
    }

    void Value(std::string_view line) {
        size_t i = 1;
        std::string name;
        if (line[0] == '"') {
            const std::optional<Units> decoded = DecodeString(line, i, '"');
            if (!decoded) {
                return;
            }
            name = ToUtf8(*decoded);
        }
        if (!EqualsNoCase(name, m_valueName)) {
            return;
        }
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        if (i == line.size() || line[i] != '=') {
            return;
        }
        ++i;
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        std::string_view data = line.substr(i);
        // Text forms: REG_SZ and REG_EXPAND_SZ (left unexpanded, as a plain
        // query of the value gives it). Binary forms of those two types hold
        // UTF-16LE text, as Wine writes strings that lack their terminator.
        for (std::string_view text : {"\"", "str:\"", "str(2):\""}) {
            if (data.substr(0, text.size()) == text) {
                size_t j = text.size();
                if (const std::optional<Units> value = DecodeString(data, j, '"')) {
                    m_results[m_current] = ToUtf8(*value);
                }
                return;
            }
        }
        for (std::string_view hex : {"hex(1):", "hex(2):"}) {
            if (data.substr(0, hex.size()) == hex) {
                m_hexBytes.clear();
                m_hexKey = m_current;
                m_pendingHex = true;
                ContinueHex(data.substr(hex.size()));
                return;
            }
        }
        // Some other type: the value is not a string.
        m_results[m_current] = std::nullopt;
    }

    // False when `s` is no continuation of the value; the value is then dropped.
    bool ContinueHex(std::string_view s) {
        const HexLine line = AppendHexBytes(s, m_hexBytes);
        if (line == HexLine::Damaged || m_hexBytes.size() > kMaxWineRegistryLine) {
            m_pendingHex = false;
            return false;
        }
        if (line == HexLine::Last) {
            m_pendingHex = false;
            m_results[m_hexKey] = Utf16LeBytesToUtf8(m_hexBytes);
        }
        return true;
    }

    std::string m_valueName;
    std::vector<std::vector<std::string>> m_keys;
    std::string m_marker;
    std::vector<std::optional<std::string>> m_results;
    size_t m_current = kNone;
    bool m_pendingHex = false;
    size_t m_hexKey = kNone;
    std::string m_hexBytes;
};

// Finds a small-letter ASCII marker in any letter case in one chunk of text.
// The next place of its first letter is kept for each case, so each byte is
// looked at once per case however often the search is resumed.
class MarkerSearch {
public:
    explicit MarkerSearch(std::string_view marker) : m_marker(marker) {
        m_first[0] = marker.empty() ? '\0' : marker[0];
        m_first[1] = static_cast<char>(m_first[0] >= 'a' && m_first[0] <= 'z' ? m_first[0] - 0x20
                                                                              : m_first[0]);
    }

    void NewChunk(const char* end) {
        m_end = end;
        m_next = {nullptr, nullptr};
        m_none = {false, false};
    }

    // The first place at or after `from` where the whole marker stands in
    // this chunk, or nullptr.
    const char* Find(const char* from) {
        if (m_marker.empty()) {
            return nullptr;
        }
        const size_t cases = m_first[0] == m_first[1] ? 1 : 2;
        while (true) {
            const char* at = nullptr;
            for (size_t k = 0; k < cases; ++k) {
                const char* next = Next(k, from);
                if (next != nullptr && (at == nullptr || next < at)) {
                    at = next;
                }
            }
            // A marker cut by the chunk's end is not here; its line is read
            // whole with the next chunk.
            if (at == nullptr || static_cast<size_t>(m_end - at) < m_marker.size()) {
                return nullptr;
            }
            if (EqualsNoCase(std::string_view(at, m_marker.size()), m_marker)) {
                return at;
            }
            from = at + 1;
        }
    }

private:
    const char* Next(size_t k, const char* from) {
        if (m_none[k]) {
            return nullptr;
        }
        if (m_next[k] == nullptr || m_next[k] < from) {
            m_next[k] = static_cast<const char*>(
                std::memchr(from, m_first[k], static_cast<size_t>(m_end - from)));
            m_none[k] = m_next[k] == nullptr;
        }
        return m_next[k];
    }

    std::string_view m_marker;
    std::array<char, 2> m_first{};
    const char* m_end = nullptr;
    std::array<const char*, 2> m_next{};
    std::array<bool, 2> m_none{};
};

// Where in `rest`, which starts a line, reading must resume while the parser
// is idle: the start of the first line that holds the marker, else of the
// last, unfinished line. The lines before cannot name one of our keys.
size_t SkipIdleLines(std::string_view rest, MarkerSearch& search) {
    const char* hit = search.Find(rest.data());
    const size_t limit = hit == nullptr ? rest.size() : static_cast<size_t>(hit - rest.data());
    if (limit == 0) {
        return 0;
    }
    const size_t nl = rest.rfind('\n', limit - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

}  // namespace

std::vector<std::optional<std::string>> ReadWineRegistryStrings(
    std::istream& in, const std::vector<std::string>& keyPaths, std::string_view valueName) {
    LineParser parser(keyPaths, valueName);
    MarkerSearch search(parser.Marker());
    std::array<char, 64 * 1024> chunk;
    std::string line;
    bool overlong = false;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) {
            break;
        }
        std::string_view rest(chunk.data(), got);
        search.NewChunk(rest.data() + rest.size());
        while (!rest.empty()) {
            // Most of a registry file belongs to other keys: while nothing of
            // ours is open, go straight to the next line that can name one.
            if (line.empty() && !overlong && parser.Idle()) {
                rest.remove_prefix(SkipIdleLines(rest, search));
            }
            const size_t nl = rest.find('\n');
            const std::string_view piece = rest.substr(0, nl);
            const size_t room = kMaxWineRegistryLine - line.size();
            if (piece.size() > room) {
                overlong = true;
            }
            line.append(piece.substr(0, room));
            if (nl == std::string_view::npos) {
                break;
            }
            std::string_view text = line;
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            parser.Line(text, overlong);
            line.clear();
            overlong = false;
            rest.remove_prefix(nl + 1);
        }
    }
    if (!line.empty() || overlong) {
        parser.Line(line, overlong);
    }
    return parser.Take();
}

}  // namespace jibeloom
