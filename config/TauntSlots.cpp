#include "config/TauntSlots.h"

#include <cstdlib>

namespace jibeloom {

constinit const std::array<TauntSlotInfo, kTauntSlotCount> kTauntSlots = {{
    {"DM0", "\"TauntDM0\"", 10, &CTauntSlots::m_strTauntDM0, "m_strTauntDM0", IDC_EDIT_DM0,
     IDC_SET_DM0, "Death Match Taunts", 1, "Taunt 1"},
    {"DM1", "\"TauntDM1\"", 10, &CTauntSlots::m_strTauntDM1, "m_strTauntDM1", IDC_EDIT_DM1,
     IDC_SET_DM1, "Death Match Taunts", 2, "Taunt 2"},
    {"DM2", "\"TauntDM2\"", 10, &CTauntSlots::m_strTauntDM2, "m_strTauntDM2", IDC_EDIT_DM2,
     IDC_SET_DM2, "Death Match Taunts", 3, "Taunt 3"},
    {"DM3", "\"TauntDM3\"", 10, &CTauntSlots::m_strTauntDM3, "m_strTauntDM3", IDC_EDIT_DM3,
     IDC_SET_DM3, "Death Match Taunts", 4, "Taunt 4"},
    {"HARM0", "\"TauntHARM0\"", 12, &CTauntSlots::m_strTauntHARM0, "m_strTauntHARM0",
     IDC_EDIT_HARM0, IDC_SET_HARM0, "Harm Taunts", 1, "Taunt 1"},
    {"HARM1", "\"TauntHARM1\"", 12, &CTauntSlots::m_strTauntHARM1, "m_strTauntHARM1",
     IDC_EDIT_HARM1, IDC_SET_HARM1, "Harm Taunts", 2, "Taunt 2"},
    {"HARM2", "\"TauntHARM2\"", 12, &CTauntSlots::m_strTauntHARM2, "m_strTauntHARM2",
     IDC_EDIT_HARM2, IDC_SET_HARM2, "Harm Taunts", 3, "Taunt 3"},
    {"HARM3", "\"TauntHARM3\"", 12, &CTauntSlots::m_strTauntHARM3, "m_strTauntHARM3",
     IDC_EDIT_HARM3, IDC_SET_HARM3, "Harm Taunts", 4, "Taunt 4"},
    {"Unity0", "\"TauntUnity0\"", 13, &CTauntSlots::m_strTauntUnity0, "m_strTauntUnity0",
     IDC_EDIT_UNITY0, IDC_SET_UNITY0, "Unity Taunts", 1, "Taunt 1"},
    {"Unity1", "\"TauntUnity1\"", 13, &CTauntSlots::m_strTauntUnity1, "m_strTauntUnity1",
     IDC_EDIT_UNITY1, IDC_SET_UNITY1, "Unity Taunts", 2, "Taunt 2"},
    {"Unity2", "\"TauntUnity2\"", 13, &CTauntSlots::m_strTauntUnity2, "m_strTauntUnity2",
     IDC_EDIT_UNITY2, IDC_SET_UNITY2, "Unity Taunts", 3, "Taunt 3"},
    {"Unity3", "\"TauntUnity3\"", 13, &CTauntSlots::m_strTauntUnity3, "m_strTauntUnity3",
     IDC_EDIT_UNITY3, IDC_SET_UNITY3, "Unity Taunts", 4, "Taunt 4"},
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
