#pragma once
// The taunt slots as the window shows them and the command line names them:
// each slot's group and row, its button's caption, its name in messages; and
// what a save has to say, by those names, as messages (base/Message.h) that
// the window and the command line put into words (front/MessageText).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"
#include "config/TauntConfig.h"
#include "config/TauntSlots.h"

namespace jibeloom {

struct CTauntSlotCaptions {
    std::string_view group;          // caption of the group box holding the slot
    int row;                         // 1..4 within its group
    std::string_view buttonCaption;  // "Taunt 1"
};

// In storage order, as kTauntSlots. The captions are source texts of the
// translation context "TauntSlots".
extern const std::array<CTauntSlotCaptions, kTauntSlotCount> kTauntSlotCaptions;

// The slot's name as the window shows it, for messages: "Death Match Taunt 4".
std::string TauntSlotCaption(std::size_t index);
// The slot's group without its plural: "Death Match".
std::string TauntSlotGroupName(std::size_t index);

// Why a save failed, for the user: the save's own reason, or the slot that
// holds no voice ID. None when the save gave no reason.
std::optional<CMessage> TauntSaveError(const CTauntSaveResult& save);

// A save that went through, and one that failed without a reason of its own to give.
inline CMessage SavedMessage() {
    return MakeMessage(MessageId::Saved);
}
inline CMessage NotSavedMessage() {
    return MakeMessage(MessageId::NotSaved);
}
// The question before unsaved changes are lost.
inline CMessage SaveChangesQuestion() {
    return MakeMessage(MessageId::SaveChangesQuestion);
}

// What the window says of a slot holding `id`, which names no voice line
// (CVoiceLineTable::IsVoiceLineId): "No voice line has the ID 99999".
CMessage NoVoiceLineMessage(std::string_view id);

// The question before a save writes an ID of no voice line, naming each slot
// among `slots` with its value in `taunts`: "Death Match Taunt 4 holds 9,
// which is no voice line's ID. Save anyway?"; `slots` has at least one.
CMessage NoVoiceLineQuestion(const CTauntSlots& taunts, const CTauntSlotMask& slots);

// After a save: by the slot's caption, one line for each slot whose value did
// not reach the file (an empty slot whose line was kept, a slot without a line
// in the file) and for each slot among `noVoiceLine` that the file now holds
// with an ID of no voice line; then what became of the file itself (rewritten
// in place, other names that keep the old content).
std::vector<CMessage> TauntSaveNotes(const CTauntSaveResult& save,
                                     const CTauntSlotMask& noVoiceLine = {});

}  // namespace jibeloom
