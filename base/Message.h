#pragma once
// What the program tells the user, as a value: an identifier of what happened
// with its typed arguments (a name as it is, a number, a size in bytes, a
// taunt slot, a nested reason) and how serious it is. The core formats
// nothing for people: front/MessageText turns a value into text in the
// user's language, and each view adds its own line ends.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace jibeloom {

enum class MessageId : std::uint16_t {
#define JIBELOOM_MESSAGE(id, severity) id,
#include "base/Messages.def"
#undef JIBELOOM_MESSAGE
};

enum class MessageSeverity : std::uint8_t { Error, Warning, Information };

// Every identifier, in the order of Messages.def.
inline constexpr std::array kAllMessageIds = {
#define JIBELOOM_MESSAGE(id, severity) MessageId::id,
#include "base/Messages.def"
#undef JIBELOOM_MESSAGE
};

// How serious the message is when told on its own.
constexpr MessageSeverity DefaultSeverity(MessageId id) {
    constexpr std::array kSeverities = {
#define JIBELOOM_MESSAGE(id, severity) MessageSeverity::severity,
#include "base/Messages.def"
#undef JIBELOOM_MESSAGE
    };
    return kSeverities[static_cast<std::size_t>(id)];
}

// The identifier's name as Messages.def spells it, for tests and logs.
std::string_view MessageIdName(MessageId id);

// A size in bytes, which the view writes in its units ("312.5 MiB").
struct MessageBytes {
    std::uintmax_t value;
};
// A taunt slot (storage order), which the view writes by its caption.
struct MessageSlot {
    std::size_t index;
};

struct CMessageArg;

struct CMessage {
    MessageId id{};
    MessageSeverity severity = MessageSeverity::Error;
    std::vector<CMessageArg> args;

    bool operator==(const CMessage& other) const;
};

struct CMessageArg {
    enum class Kind : std::uint8_t {
        Text,    // a name, path or the system's own words: shown as it is
        Number,  // a count, an ID, a code
        Bytes,   // a size
        Slot,    // a taunt slot
        Nested,  // a reason, itself a message
    };
    Kind kind = Kind::Text;
    std::string text;
    std::int64_t number = 0;       // Number, Slot
    std::uintmax_t bytes = 0;      // Bytes
    std::vector<CMessage> nested;  // Nested: exactly one

    bool operator==(const CMessageArg& other) const = default;
};

inline bool CMessage::operator==(const CMessage& other) const {
    return id == other.id && severity == other.severity && args == other.args;
}

inline CMessageArg MessageArg(std::string text) {
    CMessageArg arg;
    arg.text = std::move(text);
    return arg;
}
inline CMessageArg MessageArg(std::string_view text) {
    return MessageArg(std::string(text));
}
inline CMessageArg MessageArg(const char* text) {
    return MessageArg(std::string(text));
}
template <typename T>
requires std::is_integral_v<T> CMessageArg MessageArg(T number) {
    CMessageArg arg;
    arg.kind = CMessageArg::Kind::Number;
    arg.number = static_cast<std::int64_t>(number);
    return arg;
}
inline CMessageArg MessageArg(MessageBytes size) {
    CMessageArg arg;
    arg.kind = CMessageArg::Kind::Bytes;
    arg.bytes = size.value;
    return arg;
}
inline CMessageArg MessageArg(MessageSlot slot) {
    CMessageArg arg;
    arg.kind = CMessageArg::Kind::Slot;
    arg.number = static_cast<std::int64_t>(slot.index);
    return arg;
}
inline CMessageArg MessageArg(CMessage reason) {
    CMessageArg arg;
    arg.kind = CMessageArg::Kind::Nested;
    arg.nested.push_back(std::move(reason));
    return arg;
}

// The message `id` with its arguments, %1 the first, at its own severity.
template <typename... Args>
CMessage MakeMessage(MessageId id, Args&&... args) {
    CMessage message{id, DefaultSeverity(id), {}};
    message.args.reserve(sizeof...(args));
    (message.args.push_back(MessageArg(std::forward<Args>(args))), ...);
    return message;
}

}  // namespace jibeloom
