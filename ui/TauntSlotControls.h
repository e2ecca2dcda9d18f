#pragma once
// How the window shows the twelve taunt slots: each slot's edit and "Taunt N"
// button, the group box that holds them, and the slot's name in messages.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/TauntConfig.h"
#include "config/TauntSlots.h"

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

struct CTauntSlotControls {
    int editId;
    int buttonId;
    std::string_view group;          // caption of the group box holding the slot
    int row;                         // 1..4 within its group
    std::string_view buttonCaption;  // "Taunt 1"
};

// In storage order, as kTauntSlots.
extern const std::array<CTauntSlotControls, kTauntSlotCount> kTauntSlotControls;

// The slot's name as the window shows it, for messages: "Death Match Taunt 4".
std::string TauntSlotCaption(std::size_t index);
// The slot's group without its plural: "Death Match".
std::string TauntSlotGroupName(std::size_t index);

// Why a save failed, for the user: the save's own reason, or the slot that
// holds no voice ID by its caption. Empty when the save gave no reason.
std::string TauntSaveErrorText(const CTauntSaveResult& save);

// A save that went through, and one that failed without a reason of its own to give.
inline constexpr const char* kSavedMessage = "Taunt Settings Applied to 'Vantelle'!";
inline constexpr const char* kNotSavedMessage = "The taunt settings could not be saved.";

// What the window says of a slot holding `id`, which names no voice line
// (CVoiceLineTable::IsVoiceLineId): "No voice line has the ID 99999".
std::string NoVoiceLineText(std::string_view id);

// After a save: by the slot's caption, one line for each slot whose value did
// not reach the file (an empty slot whose line was kept, a slot without a line
// in the file) and for each slot among `noVoiceLine` that the file now holds
// with an ID of no voice line; then what became of the file itself (rewritten
// in place, other names that keep the old content).
std::vector<std::string> TauntSaveNoteTexts(const CTauntSaveResult& save,
                                            const CTauntSlotMask& noVoiceLine = {});

}  // namespace jibeloom
