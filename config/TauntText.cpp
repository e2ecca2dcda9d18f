#include "config/TauntText.h"

#include <climits>
#include <cstdint>

namespace jibeloom {

namespace {

// Calls fn(text, lineEnd) for every line; text excludes the line end, which is
// "\r\n", "\n" or empty for a last line without LF.
template <typename Fn>
void ForEachLine(std::string_view bytes, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            fn(bytes.substr(pos), std::string_view());
            return;
        }
        std::size_t textEnd = lf;
        if (textEnd > pos && bytes[textEnd - 1] == '\r') {
            --textEnd;
        }
        fn(bytes.substr(pos, textEnd - pos), bytes.substr(textEnd, lf + 1 - textEnd));
        pos = lf + 1;
    }
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::string> LineValue(std::string_view line, std::size_t slot) {
    return ParseTauntValue(line.substr(kTauntSlots[slot].key.size()));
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
    std::size_t i = 0;
    while (i < afterKey.size() && (afterKey[i] == ' ' || afterKey[i] == '\t')) {
        ++i;
    }
    if (i < afterKey.size() && afterKey[i] == '"') {
        ++i;
    }
    while (i < afterKey.size() && IsCSpace(afterKey[i])) {
        ++i;
    }
    bool negative = false;
    if (i < afterKey.size() && (afterKey[i] == '+' || afterKey[i] == '-')) {
        negative = afterKey[i] == '-';
        ++i;
    }
    if (i >= afterKey.size() || !IsDigit(afterKey[i])) {
        return std::nullopt;
    }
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
    return std::to_string(value);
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
            if (auto value = LineValue(text, *slot)) {
                slots.Slot(*slot) = std::move(*value);
            }
        }
    });
}

TauntRewrite RewriteTauntBytes(std::string_view bytes, const CTauntSlots& slots) {
    TauntRewrite result;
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
        if (slot && !slots.Slot(*slot).empty() && LineValue(text, *slot) != slots.Slot(*slot)) {
            result.bytes += FormatTauntLine(kTauntSlots[*slot].key, slots.Slot(*slot));
            ++result.changedLines;
        } else {
            result.bytes += text;
        }
        result.bytes += lineEnd;
    });
    return result;
}

}  // namespace jibeloom
