#include "config/TauntSlots.h"

#include <gtest/gtest.h>

#include <set>

#include "config/TauntText.h"

namespace jibeloom {
namespace {

TEST(TauntSlots, TableRowsInStorageOrder) {
    struct Row {
        const char* name;
        const char* key;
        int matchLength;
        const char* member;
    };
    const Row rows[] = {
        {"DM0", "\"TauntDM0\"", 10, "m_strTauntDM0"},
        {"DM1", "\"TauntDM1\"", 10, "m_strTauntDM1"},
        {"DM2", "\"TauntDM2\"", 10, "m_strTauntDM2"},
        {"DM3", "\"TauntDM3\"", 10, "m_strTauntDM3"},
        {"HARM0", "\"TauntHARM0\"", 12, "m_strTauntHARM0"},
        {"HARM1", "\"TauntHARM1\"", 12, "m_strTauntHARM1"},
        {"HARM2", "\"TauntHARM2\"", 12, "m_strTauntHARM2"},
        {"HARM3", "\"TauntHARM3\"", 12, "m_strTauntHARM3"},
        {"Unity0", "\"TauntUnity0\"", 13, "m_strTauntUnity0"},
        {"Unity1", "\"TauntUnity1\"", 13, "m_strTauntUnity1"},
        {"Unity2", "\"TauntUnity2\"", 13, "m_strTauntUnity2"},
        {"Unity3", "\"TauntUnity3\"", 13, "m_strTauntUnity3"},
    };
    ASSERT_EQ(std::size(rows), kTauntSlotCount);
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        SCOPED_TRACE(rows[i].name);
        const CTauntSlotInfo& info = kTauntSlots[i];
        EXPECT_EQ(info.name, rows[i].name);
        EXPECT_EQ(info.key, rows[i].key);
        EXPECT_EQ(info.matchLength, rows[i].matchLength);
        EXPECT_EQ(static_cast<std::size_t>(info.matchLength), info.key.size());
        EXPECT_EQ(info.memberName, rows[i].member);
    }
}

TEST(TauntSlots, MembersAndSlotIndexAgreeWithStorageOrder) {
    CTauntSlots slots;
    const std::string CTauntSlots::*declared[] = {
        &CTauntSlots::m_strTauntDM0,    &CTauntSlots::m_strTauntDM1,
        &CTauntSlots::m_strTauntDM2,    &CTauntSlots::m_strTauntDM3,
        &CTauntSlots::m_strTauntHARM0,  &CTauntSlots::m_strTauntHARM1,
        &CTauntSlots::m_strTauntHARM2,  &CTauntSlots::m_strTauntHARM3,
        &CTauntSlots::m_strTauntUnity0, &CTauntSlots::m_strTauntUnity1,
        &CTauntSlots::m_strTauntUnity2, &CTauntSlots::m_strTauntUnity3,
    };
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        slots.Slot(i) = std::to_string(10000 + i);
    }
    const CTauntSlots& view = slots;
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        EXPECT_EQ(slots.*declared[i], std::to_string(10000 + i)) << kTauntSlots[i].name;
        EXPECT_EQ(&(slots.*kTauntSlots[i].member), &view.Slot(i));
    }
}

TEST(TauntSlots, TestOrderIsDeathMatchUnityHarm) {
    std::string names;
    std::set<std::size_t> seen;
    for (std::size_t index : kTauntTestOrder) {
        ASSERT_LT(index, kTauntSlotCount);
        seen.insert(index);
        names += std::string(kTauntSlots[index].name) + " ";
    }
    EXPECT_EQ(seen.size(), kTauntSlotCount);
    EXPECT_EQ(names, "DM0 DM1 DM2 DM3 Unity0 Unity1 Unity2 Unity3 HARM0 HARM1 HARM2 HARM3 ");
}

TEST(TauntSlots, KeyMatchIsExactAtTheStartOfTheLine) {
    struct Case {
        const char* line;
        const char* slot;  // nullptr: no taunt line
    };
    const Case cases[] = {
        {"\"TauntDM0\" \"13757\"", "DM0"},
        {"\"TauntDM0\"x", "DM0"},
        {"\"TauntDM0\"", "DM0"},
        {"\"TauntHARM3\" \"1\"", "HARM3"},
        {"\"TauntUnity2\"", "Unity2"},
        {"\"tauntdm0\" \"13757\"", nullptr},
        {"\"TauntHarm0\" \"13757\"", nullptr},
        {"\"TauntUNITY0\" \"13757\"", nullptr},
        {" \"TauntDM0\" \"13757\"", nullptr},
        {"TauntDM0 13757", nullptr},
        {"\"TauntDM0", nullptr},
        {"\"TauntDM4\" \"13757\"", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto slot = MatchTauntKey(c.line);
        if (c.slot == nullptr) {
            EXPECT_FALSE(slot.has_value());
        } else {
            ASSERT_TRUE(slot.has_value());
            EXPECT_EQ(kTauntSlots[*slot].name, c.slot);
        }
    }
}

}  // namespace
}  // namespace jibeloom
