#include "config/TauntText.h"

#include <climits>
#include <cstdint>

#include "base/Utf8.h"

namespace jibeloom {

namespace {

// Calls fn(text, lineEnd) for every line; text excludes the line end, which is
// "\r\n", "\n", "\r" or empty for a last line without one. A byte-order mark
// goes to fn as a line end of its own before the first line, so that the key
// after it is still found and the mark is still written.
template <typename Fn>
void ForEachLine(std::string_view bytes, Fn&& fn) {
    if (bytes.starts_with(kUtf8Bom)) {
        fn(std::string_view(), bytes.substr(0, kUtf8Bom.size()));
        bytes.remove_prefix(kUtf8Bom.size());
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            fn(bytes.substr(pos), std::string_view());
            return;
        }
        const std::size_t endSize =
            bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        fn(bytes.substr(pos, end - pos), bytes.substr(end, endSize));
        pos = end + endSize;
    }
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct ParsedValue {
    std::optional<std::string> value;  // as "%i" text; nothing without digits
    std::size_t end = 0;  // where the bytes after the value begin; 0 when there is no value
};

// The value after a key, and how far it reaches: up to its closing quote when
// it has quotes, else up to its last digit.
ParsedValue ParseValue(std::string_view afterKey) {
    ParsedValue parsed;
    std::size_t i = 0;
    while (i < afterKey.size() && (afterKey[i] == ' ' || afterKey[i] == '\t')) {
        ++i;
    }
    std::size_t closingQuote = std::string_view::npos;
    if (i < afterKey.size() && afterKey[i] == '"') {
        ++i;
        closingQuote = afterKey.find('"', i);
    }
    while (i < afterKey.size() && IsCSpace(afterKey[i])) {
        ++i;
    }
    bool negative = false;
    if (i < afterKey.size() && (afterKey[i] == '+' || afterKey[i] == '-')) {
        negative = afterKey[i] == '-';
        ++i;
    }
    if (i < afterKey.size() && IsDigit(afterKey[i])) {
        // Accumulate with a ceiling so that any run of digits stays defined; the
        // result is clamped to int, as strtol clamps to long.
        constexpr std::int64_t kCeiling = std::int64_t{INT_MAX} + 1;
        std::int64_t magnitude = 0;
        for (; i < afterKey.size() && IsDigit(afterKey[i]); ++i) {
            if (magnitude < kCeiling) {
                magnitude = magnitude * 10 + (afterKey[i] - '0');
            }
        }
        std::int64_t value = negative ? -magnitude : magnitude;
        if (value > INT_MAX) {
            value = INT_MAX;
        } else if (value < INT_MIN) {
            value = INT_MIN;
        }
        parsed.value = std::to_string(value);
        parsed.end = i;
    }
    if (closingQuote != std::string_view::npos) {
        parsed.end = closingQuote + 1;
    }
    return parsed;
}

ParsedValue LineValue(std::string_view line, std::size_t slot) {
    return ParseValue(line.substr(kTauntSlots[slot].key.size()));
}

}  // namespace

std::optional<std::size_t> MatchTauntKey(std::string_view line) {
    for (const std::size_t slot : kTauntTestOrder) {
        if (line.starts_with(kTauntSlots[slot].key)) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ParseTauntValue(std::string_view afterKey) {
    return ParseValue(afterKey).value;
}

bool IsVoiceIdText(std::string_view text) {
    const auto parsed = ParseTauntValue(text);
    return parsed && *parsed == text;
}

std::string FormatTauntLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line += key;
    line += " \"";
    line += value;
    line += '"';
    return line;
}

void ReadTauntBytes(std::string_view bytes, CTauntSlots& slots) {
    ForEachLine(bytes, [&](std::string_view text, std::string_view) {
        if (const auto slot = MatchTauntKey(text)) {
            if (auto value = LineValue(text, *slot).value) {
                slots.Slot(*slot) = std::move(*value);
            }
        }
    });
}

CTauntSlotMask FindTauntLines(std::string_view bytes) {
    CTauntSlotMask lines;
    ForEachLine(bytes, [&](std::string_view text, std::string_view) {
        if (const auto slot = MatchTauntKey(text)) {
            lines.set(*slot);
        }
    });
    return lines;
}

CTauntRewrite RewriteTauntBytes(std::string_view bytes, const CTauntSlots& slots) {
    CTauntRewrite result;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const std::string& value = slots.Slot(slot);
        if (!value.empty() && !IsVoiceIdText(value)) {
            result.badSlot = slot;
            return result;
        }
    }
    result.bytes.reserve(bytes.size() + 64);
    ForEachLine(bytes, [&](std::string_view text, std::string_view lineEnd) {
        const auto slot = MatchTauntKey(text);
        if (slot) {
            result.hasLine[*slot] = true;
        }
        if (slot && !slots.Slot(*slot).empty()) {
            const std::size_t keySize = kTauntSlots[*slot].key.size();
            const ParsedValue old = LineValue(text, *slot);
            if (old.value != slots.Slot(*slot)) {
                result.bytes += FormatTauntLine(kTauntSlots[*slot].key, slots.Slot(*slot));
                // A line without a value keeps all that follows its key.
                result.bytes += text.substr(keySize + old.end);
                result.bytes += lineEnd;
                ++result.changedLines;
                return;
            }
        }
        result.bytes += text;
        result.bytes += lineEnd;
    });
    return result;
}

}  // namespace jibeloom
