#pragma once
// What the window does with taunt edits that were not saved when the user
// leaves them: by closing the window, or by switching to another game folder.
// Plain C++, so its rules are tested without a window.

#include <cstddef>

#include "config/TauntSlots.h"

namespace jibeloom {

inline constexpr const char* kSaveChangesQuestion = "Save the changes to your taunts?";

enum class SaveChangesAnswer { Save, Discard, Cancel };

// The slots as they were last read or saved, to tell whether the user has
// changed anything since.
class CTauntBaseline {
public:
    void Take(const CTauntSlots& values) { m_slots = values; }
    bool IsModified(const CTauntSlots& values) const { return !(values == m_slots); }
    // The slots whose values differ: the ones a save writes.
    CTauntSlotMask Changed(const CTauntSlots& values) const {
        CTauntSlotMask changed;
        for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
            changed[slot] = values.Slot(slot) != m_slots.Slot(slot);
        }
        return changed;
    }

private:
    CTauntSlots m_slots;
};

// True when the user may go on. Unmodified slots go on without a question;
// otherwise `ask()` decides: Save goes on only when `save()` gave true (it
// shows why it did not), Discard goes on, Cancel stays.
template <class Ask, class Save>
bool LeaveTauntEdits(bool modified, Ask&& ask, Save&& save) {
    if (!modified) {
        return true;
    }
    switch (ask()) {
        case SaveChangesAnswer::Save:
            return save();
        case SaveChangesAnswer::Discard:
            return true;
        case SaveChangesAnswer::Cancel:
            break;
    }
    return false;
}

}  // namespace jibeloom
