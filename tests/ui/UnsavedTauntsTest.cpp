// Leaving unsaved taunt edits: when the user is asked, and when leaving goes on.

#include "ui/UnsavedTaunts.h"

#include <gtest/gtest.h>

namespace jibeloom {
namespace {

// Runs LeaveTauntEdits through its combinations of state, answer and save result with callbacks
// that record being called, and then checks how CTauntBaseline decides whether there are edits to
// lose.
TEST(UnsavedTauntsTest, AsksOnlyWhenModifiedAndGoesOnOnlyWhenNothingIsLost) {
    struct Case {
        bool modified;
        SaveChangesAnswer answer;
        bool saveSucceeds;
        bool asked, saved, goesOn;
    };
    using A = SaveChangesAnswer;
    // In the first row nothing is modified, so neither callback runs and the answer given there
    // has no effect. saveSucceeds matters only in the two rows that save.
    const Case cases[] = {
        {false, A::Save, true, false, false, true},
        {true, A::Save, true, true, true, true},
        {true, A::Save, false, true, true, false},  // a failed save keeps the edits
        {true, A::Discard, true, true, false, true},
        {true, A::Cancel, true, true, false, false},
    };
    for (const Case& c : cases) {
        bool asked = false;
        bool saved = false;
        const bool goesOn = LeaveTauntEdits(
            c.modified, [&] { asked = true; return c.answer; },
            [&] { saved = true; return c.saveSucceeds; });
        EXPECT_EQ(asked, c.asked) << static_cast<int>(c.answer) << c.modified;
        EXPECT_EQ(saved, c.saved) << static_cast<int>(c.answer) << c.modified;
        EXPECT_EQ(goesOn, c.goesOn) << static_cast<int>(c.answer) << c.modified;
    }
}

TEST(UnsavedTauntsTest, BaselineComparesValuesNotEdits) {
    CTauntSlots slots;
    slots.m_strTauntDM0 = "10000";
    CTauntBaseline baseline;
    // The baseline keeps values of its own: slots is changed below and must then differ from it.
    baseline.Take(slots);
    EXPECT_FALSE(baseline.IsModified(slots));
    slots.m_strTauntUnity3 = "13757";
    EXPECT_TRUE(baseline.IsModified(slots));
    slots.m_strTauntUnity3.clear();  // typed and taken back
    EXPECT_FALSE(baseline.IsModified(slots));
    // Clearing a value that was there at Take() is a change too.
    slots.m_strTauntDM0.clear();
    EXPECT_TRUE(baseline.IsModified(slots));
}

}  // namespace
}  // namespace jibeloom
