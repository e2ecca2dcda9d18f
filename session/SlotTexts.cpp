/*
 * Turns slot numbers and the outcome of a save into slot names and CMessage values. The two name
 * functions build their text from the caption table, in the untranslated source wording. The
 * message functions pass a MessageSlot instead of a caption, so a slot's name is put into words
 * only when the message is shown. CGameSaved::Messages asks TauntSaveNotes first and turns to
 * TauntSaveError only when a failed save left no notes.
 */
#include "session/SlotTexts.h"

#include <utility>

#include "session/Translatable.h"

namespace jibeloom {

// The position in the table is the slot number, and nothing in an entry repeats it, so reordering
// entries would rename slots. Each group takes four in a row: index 5 is "Harm Taunts", row 2.
// Being constinit, the table is filled before any dynamic initialisation reads it.
constinit const std::array<CTauntSlotCaptions, kTauntSlotCount> kTauntSlotCaptions = {{
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Death Match Taunts"), 1,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 1")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Death Match Taunts"), 2,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 2")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Death Match Taunts"), 3,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 3")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Death Match Taunts"), 4,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 4")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Harm Taunts"), 1,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 1")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Harm Taunts"), 2,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 2")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Harm Taunts"), 3,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 3")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Harm Taunts"), 4,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 4")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Unity Taunts"), 1,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 1")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Unity Taunts"), 2,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 2")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Unity Taunts"), 3,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 3")},
    {JIBELOOM_TRANSLATABLE("TauntSlots", "Unity Taunts"), 4,
     JIBELOOM_TRANSLATABLE("TauntSlots", "Taunt 4")},
}};

// An index past the table throws std::out_of_range, from at().
std::string TauntSlotGroupName(std::size_t index) {
    // The group box says "Death Match Taunts".
    std::string_view group = kTauntSlotCaptions.at(index).group;
    // The leading space belongs to the suffix, so "Harm Taunts" becomes "Harm" with no blank left
    // at its end. A group without this ending is returned whole.
    constexpr std::string_view kPlural = " Taunts";
    if (group.ends_with(kPlural)) {
        group.remove_suffix(kPlural.size());
    }
    return std::string(group);
}

// Index 7 gives "Harm" and "Taunt 4", joined as "Harm Taunt 4".
std::string TauntSlotCaption(std::size_t index) {
    // The button says "Taunt 4".
    return TauntSlotGroupName(index) + " " + std::string(kTauntSlotCaptions.at(index).buttonCaption);
}

std::optional<CMessage> TauntSaveError(const CTauntSaveResult& save) {
    // A bad slot takes precedence over the save's general error, since it tells the user which
    // slot to change. The test is for presence, so slot 0 counts too.
    if (save.badSlot) {
        return MakeMessage(MessageId::CouldNotWriteNoVoiceId, save.fileName,
                           MessageSlot{*save.badSlot});
    }
    return save.error;
}

CMessage NoVoiceLineMessage(std::string_view id) {
    return MakeMessage(MessageId::NoVoiceLineWithId, id);
}

CMessage NoVoiceLineQuestion(const CTauntSlots& taunts, const CTauntSlotMask& slots) {
    std::vector<CMessage> held;
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (slots.test(slot)) {
            held.push_back(
                MakeMessage(MessageId::SlotHoldsValue, MessageSlot{slot}, taunts.Slot(slot)));
        }
    }
    // One held slot gets the singular question. With none, an empty message fills the place,
    // because front() on an empty vector is undefined.
    if (held.size() < 2) {
        return MakeMessage(MessageId::NoVoiceLineQuestion,
                           held.empty() ? CMessage() : std::move(held.front()));
    }
    // "A, B and C": the commas nest, the last one joins with the question's "and".
    CMessage listed = std::move(held.front());
    // Stops short of the last entry, which the question takes itself. Four slots A to D nest as
    // ((A, B), C) with D left over; two slots skip the loop.
    for (std::size_t i = 1; i + 1 < held.size(); ++i) {
        listed = MakeMessage(MessageId::ListedBefore, std::move(listed), std::move(held[i]));
    }
    return MakeMessage(MessageId::NoVoiceLinesQuestion, std::move(listed), std::move(held.back()));
}

std::vector<CMessage> TauntSaveNotes(const CTauntSaveResult& save,
                                     const CTauntSlotMask& noVoiceLine) {
    std::vector<CMessage> notes;
    // Slot by slot, each slot's notes together.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        bool reached = true;
        // Scanning all notes for each slot puts the output in slot order, whatever order the save
        // recorded them in: notes for slots 7 and 2 come out as 2, then 7.
        for (const CTauntSaveNote& note : save.notes) {
            if (note.slot != slot) {
                continue;
            }
            switch (note.kind) {
                case CTauntSaveNote::Kind::EmptyLineKept:
                    notes.push_back(
                        MakeMessage(MessageId::SlotEmptyLineKept, MessageSlot{slot}, save.fileName));
                    break;
                case CTauntSaveNote::Kind::NoLine:
                    notes.push_back(
                        MakeMessage(MessageId::SlotNoLine, MessageSlot{slot}, save.fileName));
                    reached = false;
                    break;
            }
        }
        // A slot without a line is left out here, as its value never got into the file. The value
        // quoted is the one in save.taunts, so without those there is nothing to report.
        if (reached && noVoiceLine.test(slot) && save.taunts) {
            notes.push_back(MakeMessage(MessageId::SlotNoVoiceLine, MessageSlot{slot},
                                        save.taunts->Slot(slot)));
        }
    }
    if (save.rewrittenInPlace) {
        notes.push_back(MakeMessage(MessageId::RewrittenInPlace, save.fileName));
    }
    // One other name has a message of its own without a number; zero adds nothing.
    if (save.otherNames == 1) {
        notes.push_back(MakeMessage(MessageId::OneOtherName, save.fileName));
    } else if (save.otherNames > 1) {
        notes.push_back(MakeMessage(MessageId::OtherNames, save.fileName, save.otherNames));
    }
    return notes;
}

}  // namespace jibeloom
