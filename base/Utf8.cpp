#include "base/Utf8.h"

#include <cstddef>
#include <cstdint>

#include "base/ByteOrder.h"

namespace jibeloom {

namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the UTF-8 bytes of `c` at `out`, which has room for four; gives
// the end.
char* Encode(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// `count` units, the i-th given by unitAt(i). Room for the most they can
// take (three bytes a unit; a pair of them takes four) is made first, and
// what is left over cut off after.
template <typename UnitAt>
void AppendUnits(std::string& out, std::size_t count, UnitAt unitAt) {
    const std::size_t start = out.size();
    out.resize(start + 3 * count);
    char* const begin = out.data();
    char* end = begin + start;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unitAt(i);
        if (c < 0x80) {
            *end++ = static_cast<char>(c);  // most texts are mostly ASCII
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(unitAt(i + 1))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = 0xFFFD;
        }
        end = Encode(end, c);
    }
    out.resize(static_cast<std::size_t>(end - begin));
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, Encode(bytes, c));
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view units) {
    AppendUnits(out, units.size(), [units](std::size_t i) { return char32_t{units[i]}; });
}

void AppendUtf16LeAsUtf8(std::string& out, std::span<const unsigned char> bytes) {
    AppendUnits(out, bytes.size() / 2,
                [bytes](std::size_t i) { return char32_t{ReadLE16(bytes, 2 * i)}; });
}

}  // namespace jibeloom
