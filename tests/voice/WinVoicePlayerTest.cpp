// The Windows player's ways of failing, each brought about by a wave-out
// device of the test's own while the rest of the player (decoding, queueing,
// its watcher) runs as for the user: a device that cannot be opened, take
// the sound or be written to is told before anything plays; one that goes
// away mid-play, or takes the sound no more, ends the playback as failed;
// and no device is left open.

#include "voice/VoicePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/EnglishText.h"
#include "support/TempDir.h"
#include "fixtures/WavWriter.h"
#include "voice/FakeWaveOut.h"
#include "voice/OutputFailure.h"

namespace jibeloom {
namespace {

using namespace std::chrono_literals;

class Notices : public IVoiceNotifyOwner {
public:
    void PostVoiceNotify(std::uintptr_t instance) override {
        std::lock_guard lock(m_mutex);
        m_instances.push_back(instance);
        m_changed.notify_all();
    }
    bool WaitFor(std::uintptr_t instance) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] {
            return std::find(m_instances.begin(), m_instances.end(), instance) !=
                   m_instances.end();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uintptr_t> m_instances;
};

VoiceOutput On(test::CFakeWaveOut& device) {
    VoiceOutput output;
    output.waveOut = &device;
    return output;
}

class WinVoicePlayerTest : public ::testing::Test {
protected:
    // A voice of 0.2 s: 8,820 bytes of PCM once decoded.
    std::string Voice(WavFormat format) {
        const std::string path = m_dir.str() + "/10000.wav";
        EXPECT_TRUE(WriteWavFile(path, MakeToneWav(format, 0.2, {440.0})));
        return path;
    }

    test::TempDir m_dir;
};

TEST_F(WinVoicePlayerTest, ADeviceThatCannotOpenPrepareOrTakeTheSoundIsToldBeforeAnythingPlays) {
    const struct {
        const char* what;
        MMRESULT open;
        MMRESULT prepare;
        MMRESULT write;
    } cases[] = {
        {"no driver", MMSYSERR_NODRIVER, MMSYSERR_NOERROR, MMSYSERR_NOERROR},
        {"in use", MMSYSERR_ALLOCATED, MMSYSERR_NOERROR, MMSYSERR_NOERROR},
        {"the format refused", WAVERR_BADFORMAT, MMSYSERR_NOERROR, MMSYSERR_NOERROR},
        {"the sound not prepared", MMSYSERR_NOERROR, MMSYSERR_NOMEM, MMSYSERR_NOERROR},
        {"the sound not taken", MMSYSERR_NOERROR, MMSYSERR_NOERROR, MMSYSERR_NOMEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::CFakeWaveOut device;
        device.openResult = c.open;
        device.prepareResult = c.prepare;
        device.writeResult = c.write;
        const MMRESULT failed = c.open != MMSYSERR_NOERROR      ? c.open
                                : c.prepare != MMSYSERR_NOERROR ? c.prepare
                                                                : c.write;
        CVoicePlayer player(On(device));
        Notices notices;

        const VoiceLoadResult loaded = player.Load(Voice(WavFormat::ImaAdpcm));

        EXPECT_FALSE(loaded);
        EXPECT_EQ(English(loaded.error),
                  English(MakeMessage(MessageId::NoSoundOutput, WaveOutFailure(failed))));
        EXPECT_FALSE(player.IsLoaded());
        player.SetNotifyOwner(&notices);
        player.Run();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.TakeEnd(player.GetInstance()));
        player.Unload();
        EXPECT_EQ(device.OpenDevices(), 0);
    }
}

TEST_F(WinVoicePlayerTest, APlaybackEndsFinishedOrFailedWhenTheDeviceGoesAwayOrTakesNoMoreSound) {
    const struct {
        const char* what;
        std::size_t vanishAfterBytes;
        int writesTaken;  // then the device takes no sound (0: it always does)
        bool stopFirst;   // stopped and run again before the end
        PlaybackEnd end;
    } cases[] = {
        {"plays out", 0, 0, false, PlaybackEnd::Finished},
        {"plays out after a stop", 0, 0, true, PlaybackEnd::Finished},
        {"the device goes away mid-play", 4096, 0, false, PlaybackEnd::Failed},
        {"the device takes no sound after a stop", 0, 1, true, PlaybackEnd::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::CFakeWaveOut device;
        device.vanishAfterBytes = c.vanishAfterBytes;
        if (c.writesTaken != 0) {
            device.writeResult = MMSYSERR_NOMEM;
            device.writesTaken = c.writesTaken;
        }
        CVoicePlayer player(On(device));
        Notices notices;
        ASSERT_TRUE(player.Load(Voice(WavFormat::Pcm16)));
        EXPECT_NEAR(player.Duration(), 0.2, 0.001);
        player.SetNotifyOwner(&notices);
        const std::uintptr_t instance = player.GetInstance();

        player.Run();
        EXPECT_TRUE(player.IsPlaying());
        if (c.stopFirst) {
            player.Stop();
            EXPECT_FALSE(player.IsPlaying());
            EXPECT_EQ(player.GetPosition(), 0.0);
            player.Run();
        }

        ASSERT_TRUE(notices.WaitFor(instance));
        EXPECT_EQ(player.TakeEnd(instance), c.end);
        EXPECT_FALSE(player.IsPlaying());
        player.Unload();
        EXPECT_EQ(device.OpenDevices(), 0);
    }
}

}  // namespace
}  // namespace jibeloom
