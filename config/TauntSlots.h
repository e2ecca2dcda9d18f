#pragma once
// The twelve taunt slots: their keys in autoexec.cfg, the order in which lines
// are tested against the keys, and the window controls that show them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace jibeloom {

// Edit controls of the main window, one per slot. The gaps belong to other
// controls (1002, 1003: voice text and list; 1011, 1019: Play and Stop).
inline constexpr int IDC_EDIT_DM0 = 1001;
inline constexpr int IDC_EDIT_DM1 = 1004;
inline constexpr int IDC_EDIT_DM2 = 1005;
inline constexpr int IDC_EDIT_DM3 = 1006;
inline constexpr int IDC_EDIT_HARM0 = 1007;
inline constexpr int IDC_EDIT_HARM1 = 1008;
inline constexpr int IDC_EDIT_HARM2 = 1009;
inline constexpr int IDC_EDIT_HARM3 = 1010;
inline constexpr int IDC_EDIT_UNITY0 = 1015;
inline constexpr int IDC_EDIT_UNITY1 = 1016;
inline constexpr int IDC_EDIT_UNITY2 = 1017;
inline constexpr int IDC_EDIT_UNITY3 = 1018;

// The "Taunt N" buttons that put the selected voice into a slot.
inline constexpr int IDC_SET_DM0 = 1012;
inline constexpr int IDC_SET_DM1 = 1020;
inline constexpr int IDC_SET_DM2 = 1021;
inline constexpr int IDC_SET_DM3 = 1022;
inline constexpr int IDC_SET_HARM0 = 1023;
inline constexpr int IDC_SET_HARM1 = 1024;
inline constexpr int IDC_SET_HARM2 = 1025;
inline constexpr int IDC_SET_HARM3 = 1026;
inline constexpr int IDC_SET_UNITY0 = 1027;
inline constexpr int IDC_SET_UNITY1 = 1028;
inline constexpr int IDC_SET_UNITY2 = 1029;
inline constexpr int IDC_SET_UNITY3 = 1030;

// The plain owner of the twelve slot texts, in storage order. Each holds a
// voice ID as "%i" text, or is empty while the file has given it no value.
struct CTauntSlots {
    std::string m_strTauntDM0, m_strTauntDM1, m_strTauntDM2, m_strTauntDM3;
    std::string m_strTauntHARM0, m_strTauntHARM1, m_strTauntHARM2, m_strTauntHARM3;
    std::string m_strTauntUnity0, m_strTauntUnity1, m_strTauntUnity2, m_strTauntUnity3;

    // The slot at `index` in storage order; index must be below kTauntSlotCount.
    std::string& Slot(std::size_t index);
    const std::string& Slot(std::size_t index) const;
};

struct TauntSlotInfo {
    std::string_view name;  // "DM0"
    std::string_view key;   // "\"TauntDM0\"", quotes included
    int matchLength;        // leading bytes of a line compared with the key
    std::string CTauntSlots::*member;
    std::string_view memberName;  // "m_strTauntDM0"
    int editId;
    int buttonId;
    std::string_view group;          // caption of the group box holding the slot
    int row;                         // 1..4 within its group
    std::string_view buttonCaption;  // "Taunt 1"
};

inline constexpr std::size_t kTauntSlotCount = 12;

// Storage order: DM0..3, HARM0..3, Unity0..3.
extern const std::array<TauntSlotInfo, kTauntSlotCount> kTauntSlots;

// The order in which a line is compared with the keys, as indices into
// kTauntSlots: DM0..3, Unity0..3, HARM0..3. The first match decides.
extern const std::array<std::size_t, kTauntSlotCount> kTauntTestOrder;

}  // namespace jibeloom
