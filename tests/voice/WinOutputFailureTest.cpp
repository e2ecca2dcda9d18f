// The Windows player's reasons: told by the MMRESULT's value, with Windows'
// own words kept after ours.

#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>

#include "support/EnglishText.h"
#include "voice/OutputFailure.h"

namespace jibeloom {
namespace {

TEST(WinOutputFailure, EachResultIsToldInOurWordsWithWindowsWordsAfter) {
    const struct {
        unsigned result;
        MessageId id;
    } cases[] = {
        {MMSYSERR_NODRIVER, MessageId::OutputNoDriver},
        {MMSYSERR_BADDEVICEID, MessageId::OutputNoDevice},
        {MMSYSERR_ALLOCATED, MessageId::OutputDeviceBusy},
        {WAVERR_BADFORMAT, MessageId::OutputBadFormat},
        {MMSYSERR_ERROR, MessageId::OutputFailed},
        {12345, MessageId::OutputFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const CMessage message = WaveOutFailure(c.result);
        EXPECT_EQ(message.id, c.id);
        ASSERT_EQ(message.args.size(), 1u);
        const std::string& said = message.args[0].text;
        EXPECT_GT(said.size(), 1u);
        // One mark ends the sentence: Wine's "...on your system!" gets no full stop after it.
        EXPECT_TRUE(said.ends_with('.') || said.ends_with('!') || said.ends_with('?')) << said;
        EXPECT_FALSE(said.ends_with("!.") || said.ends_with("?.")) << said;
        EXPECT_TRUE(English(message).ends_with(said)) << English(message);
    }
    // A code Windows has no words for is told as a code, in no language.
    EXPECT_EQ(WaveOutFailure(12345).args[0].text, "MMRESULT 12345.");
}

}  // namespace
}  // namespace jibeloom
