/*
 * Ties each slot index to its key in the file and its string member, so that other code can loop
 * over the slots by number. Slot goes through the same table that the line matching uses, which
 * keeps keys and members in step.
 */
#include "config/TauntSlots.h"

#include <cstdlib>

namespace jibeloom {

// A row's position is the slot index, also used for mask bits, so reordering rows renumbers the
// slots.
constinit const std::array<CTauntSlotInfo, kTauntSlotCount> kTauntSlots = {{
    {"DM0", "\"TauntDM0\"", &CTauntSlots::m_strTauntDM0},
    {"DM1", "\"TauntDM1\"", &CTauntSlots::m_strTauntDM1},
    {"DM2", "\"TauntDM2\"", &CTauntSlots::m_strTauntDM2},
    {"DM3", "\"TauntDM3\"", &CTauntSlots::m_strTauntDM3},
    {"HARM0", "\"TauntHARM0\"", &CTauntSlots::m_strTauntHARM0},
    {"HARM1", "\"TauntHARM1\"", &CTauntSlots::m_strTauntHARM1},
    {"HARM2", "\"TauntHARM2\"", &CTauntSlots::m_strTauntHARM2},
    {"HARM3", "\"TauntHARM3\"", &CTauntSlots::m_strTauntHARM3},
    {"Unity0", "\"TauntUnity0\"", &CTauntSlots::m_strTauntUnity0},
    {"Unity1", "\"TauntUnity1\"", &CTauntSlots::m_strTauntUnity1},
    {"Unity2", "\"TauntUnity2\"", &CTauntSlots::m_strTauntUnity2},
    {"Unity3", "\"TauntUnity3\"", &CTauntSlots::m_strTauntUnity3},
}};

// Each index must appear once: a slot left out would never have its line matched.
constinit const std::array<std::size_t, kTauntSlotCount> kTauntTestOrder = {
    0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7,
};

std::string& CTauntSlots::Slot(std::size_t index) {
    // A slot index comes from our own tables; anything else is a programming error.
    if (index >= kTauntSlotCount) {
        std::abort();
    }
    // Slot(8), for example, takes the ninth row and gives m_strTauntUnity0.
    return this->*kTauntSlots[index].member;
}

const std::string& CTauntSlots::Slot(std::size_t index) const {
    if (index >= kTauntSlotCount) {
        std::abort();
    }
    return this->*kTauntSlots[index].member;
}

}  // namespace jibeloom
