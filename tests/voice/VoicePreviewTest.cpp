// The preview's rules without a window: one voice at a time, stale notices
// ignored, and no copy left behind by any way out. Real playback on a silent
// sink that keeps real time; an archive of our own that writes test tones.
#include "voice/VoicePreview.h"

#include <gtest/gtest.h>

#include "voice/BackgroundPreview.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/EnglishText.h"
#include "support/TempDir.h"
#include "fixtures/DamagedWav.h"
#include "fixtures/WavWriter.h"
#include "voice/TestOutputs.h"
#ifdef _WIN32
#include "voice/OutputFailure.h"
#endif

namespace jibeloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
constexpr auto kHangGuard = 10s;
const VoiceOutput kSink = test::SilentOutput();
// What a player says of test::MissingOutput.
#ifdef _WIN32
const std::string kMissingOutputMessage =
    English(MakeMessage(MessageId::NoSoundOutput, WaveOutFailure(MMSYSERR_NODRIVER)));
#else
const std::string kMissingOutputMessage =
    "The voice '10001.wav' cannot be played: a part of the sound system is missing.";
#endif

// Copies voices as "<id>.wav" into a folder of its own.
class FakeArchive : public IVoiceArchive {
public:
    explicit FakeArchive(fs::path folder) : m_folder(std::move(folder)) {}

    bool HasVoice(int voiceId) const override { return m_voices.count(voiceId) > 0; }
    // The archive's own words, as they are.
    static CMessage Words(std::string text) {
        return MakeMessage(MessageId::ReasonSystem, std::move(text));
    }
    std::optional<CMessage> Unavailable() const override {
        if (m_strUnavailable.empty()) {
            return std::nullopt;
        }
        return Words(m_strUnavailable);
    }
    CMessage MissingVoiceMessage(int voiceId) const override {
        return Words("no voice " + std::to_string(voiceId) + " here");
    }
    VoiceCopy CopyVoice(int voiceId) override {
        if (m_onCopy) {
            m_onCopy(voiceId);
        }
        m_nMostAliveAtCopy = std::max(m_nMostAliveAtCopy, Copies().size());
        if (!m_strCopyFailure.empty()) {
            return {{}, Words(m_strCopyFailure)};
        }
        const fs::path path = m_folder / (std::to_string(voiceId) + ".wav");
        if (!WriteWavFile(path.string(), m_voices.at(voiceId))) {
            return {{}, Words("cannot write")};
        }
        m_aCopies.push_back(path);
        return {path.string(), {}};
    }
    void RemoveCopies() override {
        for (const fs::path& path : m_aCopies) {
            fs::remove(path);
        }
        m_aCopies.clear();
    }

    // The voices whose copies are on disk.
    std::set<int> Copies() const {
        std::set<int> ids;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            ids.insert(std::stoi(entry.path().stem().string()));
        }
        return ids;
    }

    std::map<int, std::vector<std::uint8_t>> m_voices;
    std::string m_strCopyFailure;  // when set, every copy fails with it
    std::string m_strUnavailable;  // when set, the archive as a whole is
    // The most copies that were still on disk when the next one was made.
    std::size_t m_nMostAliveAtCopy = 0;
    // When set, called before each copy, on the thread that copies.
    std::function<void(int)> m_onCopy;

private:
    fs::path m_folder;
    std::vector<fs::path> m_aCopies;
};

// Stands in for the window: keeps the notices for the test's thread to hand on.
class NoticeBox : public IVoiceNotifyOwner {
public:
    void PostVoiceNotify(std::uintptr_t instance) override {
        std::lock_guard lock(m_mutex);
        m_aPosted.push_back(instance);
        m_changed.notify_all();
    }
    // Waits until at least `count` notices have come; all that came.
    std::vector<std::uintptr_t> WaitForCount(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kHangGuard, [&] { return m_aPosted.size() >= count; });
        return m_aPosted;
    }
    bool WaitFor(std::uintptr_t instance) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kHangGuard, [&] {
            return std::find(m_aPosted.begin(), m_aPosted.end(), instance) != m_aPosted.end();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uintptr_t> m_aPosted;
};

class VoicePreviewTest : public testing::Test {
public:
    VoicePreviewTest() {
        for (int id : {10000, 10001}) {
            m_archive.m_voices[id] = MakeToneWav(WavFormat::Pcm16, 5.0, {440.0}, 8000);
        }
        m_archive.m_voices[10002] = MakeToneWav(WavFormat::ImaAdpcm, 0.1, {440.0});
    }

    // The window's part: hands each notice of the playing pipeline to the preview.
    std::optional<VoiceEnded> WaitForEnd(CVoicePreview& preview) {
        const std::uintptr_t instance = preview.Player().GetInstance();
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < deadline && m_notices.WaitFor(instance)) {
            if (auto ended = preview.OnNotify(instance)) {
                return ended;
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    test::TempDir m_dir;
    FakeArchive m_archive{m_dir.path()};
    NoticeBox m_notices;  // outlives every preview's pipelines
};

TEST_F(VoicePreviewTest, VoicePlaysToItsEndAndItsCopyGoes) {
    CVoicePreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);
    const VoicePlayResult played = preview.Play(10002);
    ASSERT_TRUE(played) << English(played.message);
    EXPECT_EQ(preview.PlayingVoice(), 10002);
    EXPECT_EQ(m_archive.Copies(), std::set<int>{10002});
    const std::uintptr_t instance = preview.Player().GetInstance();

    const std::optional<VoiceEnded> ended = WaitForEnd(preview);

    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->voiceId, 10002);
    EXPECT_EQ(ended->reason, PlaybackEnd::Finished);
    EXPECT_FALSE(ended->Message());
    EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
    EXPECT_FALSE(preview.IsLoaded());
    EXPECT_TRUE(m_archive.Copies().empty());
    // The same notice again is one of a released pipeline.
    EXPECT_FALSE(preview.OnNotify(instance));
}

TEST_F(VoicePreviewTest, EveryWayOutRemovesTheCopy) {
    struct Case {
        const char* what;
        VoiceOutput sink;
        // Ends the playback of 10000; gives the voice playing afterwards.
        int (*end)(VoicePreviewTest& t, std::unique_ptr<CVoicePreview>& preview);
    };
    const Case cases[] = {
        {"Stop", kSink,
         [](VoicePreviewTest&, std::unique_ptr<CVoicePreview>& p) {
             p->Stop();
             return -1;
         }},
        {"another voice", kSink,
         [](VoicePreviewTest&, std::unique_ptr<CVoicePreview>& p) {
             EXPECT_TRUE(p->Play(10001));
             return 10001;
         }},
        {"the same voice again", kSink,
         [](VoicePreviewTest&, std::unique_ptr<CVoicePreview>& p) {
             EXPECT_TRUE(p->Play(10000));
             return 10000;
         }},
        {"the preview goes", kSink,
         [](VoicePreviewTest&, std::unique_ptr<CVoicePreview>& p) {
             p.reset();
             return -1;
         }},
        // A sink that fails after a few buffers stands in for a device that fails.
        {"the sound fails", test::FailingOutput(),
         [](VoicePreviewTest& t, std::unique_ptr<CVoicePreview>& p) {
             const std::optional<VoiceEnded> ended = t.WaitForEnd(*p);
             EXPECT_TRUE(ended);
             if (ended) {
                 EXPECT_EQ(ended->voiceId, 10000);
                 EXPECT_EQ(ended->reason, PlaybackEnd::Failed);
                 EXPECT_EQ(English(ended->Message()),
                           "The voice '10000.wav' stopped: its sound is damaged, or the sound "
                           "device failed.");
             }
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_archive.m_nMostAliveAtCopy = 0;
        auto preview = std::make_unique<CVoicePreview>(m_archive, c.sink);
        preview->SetNotifyOwner(&m_notices);
        ASSERT_TRUE(preview->Play(10000));

        const int after = c.end(*this, preview);

        // One voice at a time: no copy was made while another was still there.
        EXPECT_EQ(m_archive.m_nMostAliveAtCopy, 0u);
        if (after < 0) {
            EXPECT_TRUE(m_archive.Copies().empty());
            EXPECT_TRUE(!preview || (!preview->IsLoaded() && !preview->PlayingVoice()));
        } else {
            EXPECT_EQ(m_archive.Copies(), std::set<int>{after});
            EXPECT_EQ(preview->PlayingVoice(), after);
            EXPECT_TRUE(preview->IsLoaded());
        }
        preview.reset();
        EXPECT_TRUE(m_archive.Copies().empty());
    }
}

TEST_F(VoicePreviewTest, NoticesOfAReplacedPipelineChangeNothing) {
    CVoicePreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);
    ASSERT_TRUE(preview.Play(10002));  // a short voice, whose end is queued soon
    const std::uintptr_t first = preview.Player().GetInstance();
    ASSERT_TRUE(m_notices.WaitFor(first));
    ASSERT_TRUE(preview.Play(10000));
    const std::uintptr_t second = preview.Player().GetInstance();

    EXPECT_FALSE(preview.OnNotify(first));
    EXPECT_FALSE(preview.OnNotify(0));
    // A notice of the voice playing, with nothing ended yet, ends nothing either.
    EXPECT_FALSE(preview.OnNotify(second));
    EXPECT_EQ(preview.PlayingVoice(), 10000);
    EXPECT_TRUE(preview.IsLoaded());
    EXPECT_EQ(m_archive.Copies(), std::set<int>{10000});

    preview.Stop();
    EXPECT_FALSE(preview.OnNotify(second));
    EXPECT_TRUE(m_archive.Copies().empty());
}

TEST_F(VoicePreviewTest, VoiceThatCannotPlaySaysWhyInOneLineAndLeavesNoCopy) {
    m_archive.m_voices[10003] = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        VoiceOutput sink;
        int voiceId;
        std::string copyFailure;
        std::string message;
        bool earlierPlaysOn;  // the voice that played before stays, with its copy
        std::string unavailable = {};
    };
    const Case cases[] = {
        {"not in the archive: the archive's words", kSink, 10500, "", "no voice 10500 here", true},
        // Its voices were catalogued, but it cannot be opened now: that is the cause.
        {"the archive cannot be opened", kSink, 10001, "", "no archive", true, "no archive"},
        {"the copy fails", kSink, 10001, "Error writing temp File", "Error writing temp File",
         false},
        {"not a WAV file", kSink, 10003, "", "The voice '10003.wav' is not a WAV file.", false},
        {"no sound output to play it", test::MissingOutput(), 10001, "", kMissingOutputMessage,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVoicePreview preview(m_archive, c.sink);
        preview.SetNotifyOwner(&m_notices);
        const bool earlier = c.sink == kSink;
        if (earlier) {
            ASSERT_TRUE(preview.Play(10000));
        }
        m_archive.m_strCopyFailure = c.copyFailure;
        m_archive.m_strUnavailable = c.unavailable;

        const VoicePlayResult played = preview.Play(c.voiceId);

        m_archive.m_strCopyFailure.clear();
        m_archive.m_strUnavailable.clear();
        EXPECT_FALSE(played);
        EXPECT_EQ(English(played.message), c.message);
        if (c.earlierPlaysOn) {
            EXPECT_EQ(preview.PlayingVoice(), 10000);
            EXPECT_TRUE(preview.IsLoaded());
            EXPECT_EQ(m_archive.Copies(), std::set<int>{10000});
        } else {
            EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
            EXPECT_FALSE(preview.IsLoaded());
            EXPECT_TRUE(m_archive.Copies().empty());
        }
    }
}

// No decoder sees a damaged header: the voice is named by its ID with the
// field, nothing plays, and its copy goes.
TEST_F(VoicePreviewTest, VoiceWithADamagedHeaderSaysWhichFieldAndLeavesNoCopy) {
    CVoicePreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);
    for (const DamagedWav& c : DamagedWavHeaders()) {
        SCOPED_TRACE(c.what);
        m_archive.m_voices[10003] = c.bytes;
        const VoicePlayResult played = preview.Play(10003);
        EXPECT_FALSE(played);
        EXPECT_EQ(English(played.message),
                  "Voice 10003 cannot be played: its sound data is damaged (" + c.field + ").");
        EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
        EXPECT_FALSE(preview.IsLoaded());
        EXPECT_EQ(preview.Player().GetInstance(), 0u);
        EXPECT_TRUE(m_archive.Copies().empty());
    }
    // And the next voice plays as ever.
    EXPECT_TRUE(preview.Play(10002));
}

// Holds the copying thread at its first copy until released. What it waits
// on is shared with the copying thread, which may still be leaving it after
// the gate has gone; the gate itself must outlast the copying.
class CopyGate {
public:
    explicit CopyGate(FakeArchive& archive) : m_archive(archive) {
        m_archive.m_onCopy = [state = m_state](int) {
            if (!state->held.exchange(true)) {
                state->reached.set_value();
                state->released.wait();
            }
        };
    }
    ~CopyGate() {
        Release();
        m_archive.m_onCopy = nullptr;
    }
    bool WaitReached() {
        return m_state->reached.get_future().wait_for(kHangGuard) == std::future_status::ready;
    }
    void Release() {
        if (!m_bReleased) {
            m_bReleased = true;
            m_state->release.set_value();
        }
    }

private:
    struct State {
        std::atomic<bool> held{false};
        std::promise<void> reached;
        std::promise<void> release;
        std::shared_future<void> released{release.get_future().share()};
    };
    FakeArchive& m_archive;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    bool m_bReleased = false;
};

using BackgroundPreviewTest = VoicePreviewTest;

// Start returns while the voice is still being copied out; Stop meanwhile
// means nothing is heard of it, nothing is told, and no copy stays.
TEST_F(BackgroundPreviewTest, StartReturnsBeforeTheVoiceIsReadyAndStopMeanwhilePlaysNothing) {
    CBackgroundPreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);
    CopyGate gate(m_archive);

    ASSERT_TRUE(preview.Start(10000));
    EXPECT_EQ(preview.PlayingVoice(), 10000);
    ASSERT_TRUE(gate.WaitReached());
    preview.Stop();
    EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
    gate.Release();

    EXPECT_FALSE(preview.IsLoaded());
    EXPECT_TRUE(m_archive.Copies().empty());
    EXPECT_TRUE(m_notices.WaitForCount(0).empty());
}

// Asked for again and again while the first is being prepared: only the last
// plays, and no copy is made while another is still on disk.
TEST_F(BackgroundPreviewTest, PlayAskedForWhileAnotherIsPreparedReplacesIt) {
    CBackgroundPreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);
    CopyGate gate(m_archive);
    ASSERT_TRUE(preview.Start(10000));
    ASSERT_TRUE(gate.WaitReached());
    ASSERT_TRUE(preview.Start(10002));
    ASSERT_TRUE(preview.Start(10001));
    gate.Release();

    EXPECT_TRUE(preview.IsLoaded());
    EXPECT_EQ(preview.PlayingVoice(), 10001);
    EXPECT_EQ(m_archive.Copies(), std::set<int>{10001});
    EXPECT_EQ(m_archive.m_nMostAliveAtCopy, 0u);
    EXPECT_TRUE(m_notices.WaitForCount(0).empty());
}

// A voice that cannot be played is told once, by its notice, in place of an
// end; the next voice plays to its end, which is told as ever.
TEST_F(BackgroundPreviewTest, VoiceThatCannotPlayIsToldOnceThenTheNextPlaysToItsEnd) {
    m_archive.m_voices[10003] = DamagedWavHeaders().front().bytes;
    CBackgroundPreview preview(m_archive, kSink);
    preview.SetNotifyOwner(&m_notices);

    ASSERT_TRUE(preview.Start(10003));
    const std::vector<std::uintptr_t> told = m_notices.WaitForCount(1);
    ASSERT_EQ(told.size(), 1u);
    const std::optional<VoiceEnded> failed = preview.OnNotify(told[0]);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->voiceId, 10003);
    EXPECT_EQ(English(failed->Message()), "Voice 10003 cannot be played: its sound data is damaged (" +
                                              DamagedWavHeaders().front().field + ").");
    EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
    EXPECT_FALSE(preview.OnNotify(told[0]));
    EXPECT_FALSE(preview.IsLoaded());
    EXPECT_TRUE(m_archive.Copies().empty());

    ASSERT_TRUE(preview.Start(10002));
    std::optional<VoiceEnded> ended;
    for (std::size_t seen = 2; !ended; ++seen) {
        const std::vector<std::uintptr_t> notices = m_notices.WaitForCount(seen);
        ASSERT_GE(notices.size(), seen) << "the voice's end was not told";
        ended = preview.OnNotify(notices.back());
    }
    EXPECT_EQ(ended->voiceId, 10002);
    EXPECT_EQ(ended->reason, PlaybackEnd::Finished);
    EXPECT_FALSE(ended->Message());
    EXPECT_EQ(preview.PlayingVoice(), std::nullopt);
    EXPECT_TRUE(m_archive.Copies().empty());
}

}  // namespace
}  // namespace jibeloom
