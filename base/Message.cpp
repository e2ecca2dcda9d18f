/*
 * Looks names up by the identifier's number, since Messages.def generates both the enum and this
 * table.
 */
#include "base/Message.h"

namespace jibeloom {

std::string_view MessageIdName(MessageId id) {
    constexpr std::array<std::string_view, kAllMessageIds.size()> kNames = {
#define JIBELOOM_MESSAGE(id, severity) #id,
#include "base/Messages.def"
#undef JIBELOOM_MESSAGE
    };
    return kNames[static_cast<std::size_t>(id)];
}

}  // namespace jibeloom
