/*
 * Turns slot indexes and the outcome of a save into English sentences. A constant table gives each
 * index its group and button caption; the slot's name in messages is put together from these two,
 * and the save texts build on that name. A failed save yields one reason, a save that went through
 * a list of notes. The functions keep no state: they work from their arguments and the table
 * alone.
 */
#include "session/SlotTexts.h"

#include "session/Translatable.h"

namespace jibeloom {

// The position in this table is the slot index, so the order must stay that of kTauntSlots. Rows
// and button captions start again in each group: index 5 is row 2 of "Harm Taunts", and "Taunt 2"
// alone would not tell it from indexes 1 and 9.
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

std::string TauntSlotGroupName(std::size_t index) {
    // The group box says "Death Match Taunts".
    std::string_view group = kTauntSlotCaptions.at(index).group;
    constexpr std::string_view kPlural = " Taunts";
    // Only the local view is shortened, not the table's text: "Death Match Taunts" gives "Death
    // Match". A group caption without this ending would be returned whole.
    if (group.ends_with(kPlural)) {
        group.remove_suffix(kPlural.size());
    }
    return std::string(group);
}

// Index 3 gives "Death Match" + " " + "Taunt 4". An index of 12 or more throws std::out_of_range,
// from the at() in TauntSlotGroupName.
std::string TauntSlotCaption(std::size_t index) {
    // The button says "Taunt 4".
    return TauntSlotGroupName(index) + " " + std::string(kTauntSlotCaptions.at(index).buttonCaption);
}

std::string TauntSaveErrorText(const CTauntSaveResult& save) {
    // A bad slot takes precedence over the save's own error text, which is then not shown.
    if (save.badSlot) {
        return "Could not write '" + save.fileName + "': " + TauntSlotCaption(*save.badSlot) +
               " holds no voice ID.";
    }
    return save.error;
}

std::string NoVoiceLineText(std::string_view id) {
    return "No voice line has the ID " + std::string(id);
}

std::vector<std::string> TauntSaveNoteTexts(const CTauntSaveResult& save,
                                            const CTauntSlotMask& noVoiceLine) {
    std::vector<std::string> lines;
    // Slot by slot, each slot's lines together.
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        // Cleared when the slot's value found no line, so that the message below does not claim it
        // was saved.
        bool reached = true;
        // The notes are searched anew for each slot, so their order in the result does not matter
        // between slots: a note for slot 5 ahead of one for slot 0 still comes out after it.
        for (const CTauntSaveNote& note : save.notes) {
            if (note.slot != slot) {
                continue;
            }
            switch (note.kind) {
                case CTauntSaveNote::Kind::EmptyLineKept:
                    lines.push_back(TauntSlotCaption(slot) + " is empty: its line in " +
                                    save.fileName + " was left as it was.");
                    break;
                case CTauntSaveNote::Kind::NoLine:
                    lines.push_back(TauntSlotCaption(slot) + " has no line in " + save.fileName +
                                    ": its value was not saved.");
                    reached = false;
                    break;
            }
        }
        // The value quoted is the one in the save's result, so without taunts there the message is
        // left out.
        if (reached && noVoiceLine.test(slot) && save.taunts) {
            lines.push_back(TauntSlotCaption(slot) + " holds " + save.taunts->Slot(slot) +
                            ", which is no voice line's ID; it was saved as it is.");
        }
    }
    const std::string file = "'" + save.fileName + "'";
    if (save.rewrittenInPlace) {
        lines.push_back("The folder of " + file +
                        " cannot be written to, so the file was rewritten in place.");
    }
    if (save.otherNames == 1) {
        lines.push_back(file + " had 1 other name (a hard link); it keeps the old content.");
    } else if (save.otherNames > 1) {
        lines.push_back(file + " had " + std::to_string(save.otherNames) +
                        " other names (hard links); they keep the old content.");
    }
    // Empty when there was nothing to tell.
    return lines;
}

}  // namespace jibeloom
