#pragma once
// The taunt slots as they were last read or saved, to tell whether the user
// has changed anything since, and what.

#include <cstddef>

#include "config/TauntSlots.h"

namespace jibeloom {

class CTauntBaseline {
public:
    // `values` are what the file now holds.
    void Remember(const CTauntSlots& values) { m_slots = values; }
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

}  // namespace jibeloom
