#pragma once
// The twelve taunt slots: their keys in autoexec.cfg and the order in which
// lines are tested against the keys. How the window shows them is ui/'s.

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace jibeloom {

inline constexpr std::size_t kTauntSlotCount = 12;

// The twelve slot texts as one plain value, in storage order. Each holds a
// voice ID as "%i" text, or is empty while the file has given it no value.
struct CTauntSlots {
    std::string m_strTauntDM0, m_strTauntDM1, m_strTauntDM2, m_strTauntDM3;
    std::string m_strTauntHARM0, m_strTauntHARM1, m_strTauntHARM2, m_strTauntHARM3;
    std::string m_strTauntUnity0, m_strTauntUnity1, m_strTauntUnity2, m_strTauntUnity3;

    // The slot at `index` in storage order; index must be below kTauntSlotCount.
    std::string& Slot(std::size_t index);
    const std::string& Slot(std::size_t index) const;

    bool operator==(const CTauntSlots&) const = default;
};

// Some of the slots, by their index in storage order.
using CTauntSlotMask = std::bitset<kTauntSlotCount>;

struct CTauntSlotInfo {
    std::string_view name;  // "DM0"
    std::string_view key;   // "\"TauntDM0\"", quotes included
    std::string CTauntSlots::*member;
};

// Storage order: DM0..3, HARM0..3, Unity0..3.
extern const std::array<CTauntSlotInfo, kTauntSlotCount> kTauntSlots;

// The order in which a line is compared with the keys, as indices into
// kTauntSlots: DM0..3, Unity0..3, HARM0..3. The first match decides.
extern const std::array<std::size_t, kTauntSlotCount> kTauntTestOrder;

}  // namespace jibeloom
