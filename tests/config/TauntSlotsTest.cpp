#include "config/TauntSlots.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/TauntText.h"

namespace jibeloom {
namespace {

// The game's key of each slot is read into the member named after it, and a
// change to that member is written back on that slot's line and no other.
TEST(TauntSlots, EachKeyIsReadIntoItsOwnSlotAndWrittenBackOnItsLine) {
    struct Slot {
        const char* name;  // as --show prints it
        const char* key;   // as the game writes it
        std::string CTauntSlots::*member;
    };
    const Slot slots[] = {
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
    };
    static_assert(std::size(slots) == kTauntSlotCount);
    // Every line in a file of its own, a voice of its own for each.
    std::vector<std::string> lines;
    std::string file;
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        lines.push_back(std::string(slots[i].key) + " \"" + std::to_string(10000 + i) + "\"");
        file += lines.back() + "\r\n";
    }
    CTauntSlots read;
    ReadTauntBytes(file, read);

    std::set<std::size_t> matched;
    for (std::size_t i = 0; i < kTauntSlotCount; ++i) {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(read.*slots[i].member, std::to_string(10000 + i));
        const auto slot = MatchTauntKey(lines[i]);
        ASSERT_TRUE(slot.has_value());
        matched.insert(*slot);
        EXPECT_EQ(kTauntSlots[*slot].name, slots[i].name);
        // The slot's index reaches the same member, for writing as for reading.
        EXPECT_EQ(&read.Slot(*slot), &(read.*slots[i].member));
        EXPECT_EQ(&std::as_const(read).Slot(*slot), &(read.*slots[i].member));

        CTauntSlots changed = read;
        changed.*slots[i].member = "20000";
        const CTauntRewrite rewrite = RewriteTauntBytes(file, changed);
        ASSERT_FALSE(rewrite.badSlot);
        EXPECT_EQ(rewrite.changedLines, 1u);
        std::string expected;
        for (std::size_t j = 0; j < kTauntSlotCount; ++j) {
            expected += (j == i ? std::string(slots[i].key) + " \"20000\"" : lines[j]) + "\r\n";
        }
        EXPECT_EQ(rewrite.bytes, expected);
    }
    EXPECT_EQ(matched.size(), kTauntSlotCount);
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
