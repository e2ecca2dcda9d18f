// What a program that links the player loads of the sound system, and when:
// GStreamer's libraries come with the first Load, not with the program, the
// player or the preview; without the player's module a voice cannot be
// played, which is said, and nothing else changes. One test an executable,
// since each looks at its whole process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "support/EnglishText.h"
#include "support/TempDir.h"
#include "fixtures/WavWriter.h"
#include "voice/VoicePlayer.h"

namespace jibeloom {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The GStreamer libraries this process has loaded, by file name.
std::vector<std::string> LoadedGStreamer() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("libgst") != std::string::npos ||
                name.find("libjibeloom-gst") != std::string::npos) {
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            }
            return 0;
        },
        &names);
    return names;
}

std::string WriteTone(const test::TempDir& dir) {
    const std::string path = dir.str() + "/10000.wav";
    EXPECT_TRUE(WriteWavFile(path, MakeToneWav(WavFormat::Pcm16, 0.05, {440.0})));
    return path;
}

#ifndef JIBELOOM_WITHOUT_PLAYER_MODULE

TEST(SoundLoad, GStreamerIsLoadedAtTheFirstLoadAndNotBefore) {
    EXPECT_THAT(LoadedGStreamer(), IsEmpty()) << "at the start";
    CVoicePlayer player("fakesink");
    EXPECT_THAT(LoadedGStreamer(), IsEmpty()) << "with a player made";
    const test::TempDir dir;
    const std::string tone = WriteTone(dir);

    ASSERT_TRUE(player.Load(tone));

    EXPECT_THAT(LoadedGStreamer(), Contains(HasSubstr("libjibeloom-gst.so")));
    EXPECT_THAT(LoadedGStreamer(), Contains(HasSubstr("libgstreamer-1.0.so")));
}

#else

TEST(SoundLoad, WithoutThePlayersModuleEveryLoadSaysSoAndHoldsNothing) {
    const test::TempDir dir;
    const std::string tone = WriteTone(dir);
    CVoicePlayer player("fakesink");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const VoiceLoadResult loaded = player.Load(tone);
        EXPECT_FALSE(loaded);
        EXPECT_THAT(English(loaded.error),
                    HasSubstr("The voice '10000.wav' cannot be played: Jibeloom's sound player "
                              "could not be loaded, so reinstalling Jibeloom should mend it. The "
                              "system said: libjibeloom-gst.so: "));
        EXPECT_FALSE(player.IsLoaded());
        EXPECT_EQ(player.GetInstance(), 0u);
        player.Run();
        player.Stop();
        EXPECT_FALSE(player.IsPlaying());
    }
    EXPECT_FALSE(CVoicePlayer::WaitUntilReady());
    EXPECT_THAT(LoadedGStreamer(), IsEmpty());
}

#endif

}  // namespace
}  // namespace jibeloom
