/*
 * Copies a name byte by byte into message text, replacing control characters with visible escapes.
 */
#include "config/ShownName.h"

namespace jibeloom {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0f];
}

}  // namespace

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            shown += "\\x";
            AppendHex(shown, c);
        } else if (c == 0xc2 && i + 1 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
            shown += "\\u00";
            AppendHex(shown, static_cast<unsigned char>(name[++i]));
        } else {
            shown += name[i];
        }
    }
    return shown;
}

}  // namespace jibeloom
