#include "config/TauntSlots.h"

#include <cstdlib>

namespace jibeloom {

constinit const std::array<CTauntSlotInfo, kTauntSlotCount> kTauntSlots = {{
    {"DM0", "\"TauntDM0\"", 10, &CTauntSlots::m_strTauntDM0, "m_strTauntDM0"},
    {"DM1", "\"TauntDM1\"", 10, &CTauntSlots::m_strTauntDM1, "m_strTauntDM1"},
    {"DM2", "\"TauntDM2\"", 10, &CTauntSlots::m_strTauntDM2, "m_strTauntDM2"},
    {"DM3", "\"TauntDM3\"", 10, &CTauntSlots::m_strTauntDM3, "m_strTauntDM3"},
    {"HARM0", "\"TauntHARM0\"", 12, &CTauntSlots::m_strTauntHARM0, "m_strTauntHARM0"},
    {"HARM1", "\"TauntHARM1\"", 12, &CTauntSlots::m_strTauntHARM1, "m_strTauntHARM1"},
    {"HARM2", "\"TauntHARM2\"", 12, &CTauntSlots::m_strTauntHARM2, "m_strTauntHARM2"},
    {"HARM3", "\"TauntHARM3\"", 12, &CTauntSlots::m_strTauntHARM3, "m_strTauntHARM3"},
    {"Unity0", "\"TauntUnity0\"", 13, &CTauntSlots::m_strTauntUnity0, "m_strTauntUnity0"},
    {"Unity1", "\"TauntUnity1\"", 13, &CTauntSlots::m_strTauntUnity1, "m_strTauntUnity1"},
    {"Unity2", "\"TauntUnity2\"", 13, &CTauntSlots::m_strTauntUnity2, "m_strTauntUnity2"},
    {"Unity3", "\"TauntUnity3\"", 13, &CTauntSlots::m_strTauntUnity3, "m_strTauntUnity3"},
}};

constinit const std::array<std::size_t, kTauntSlotCount> kTauntTestOrder = {
    0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7,
};

std::string& CTauntSlots::Slot(std::size_t index) {
    // A slot index comes from our own tables; anything else is a programming error.
    if (index >= kTauntSlotCount) {
        std::abort();
    }
    return this->*kTauntSlots[index].member;
}

const std::string& CTauntSlots::Slot(std::size_t index) const {
    if (index >= kTauntSlotCount) {
        std::abort();
    }
    return this->*kTauntSlots[index].member;
}

}  // namespace jibeloom
