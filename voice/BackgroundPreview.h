#pragma once
// The voice preview with its work off the owner's thread: copying the voice
// out, checking its header, starting the sound system and building and
// starting the pipeline all run on one thread of the preview's own, in the
// order asked, so that the window answers while a voice is being prepared.
// What it promises is CVoicePreview's: one voice at a time (a Play asked for
// while another is being prepared replaces it, and only the last is heard),
// the end told, the copy gone, and a voice that cannot be played told once,
// instead of any end.
//
// All calls come from one thread, the owner's. The notices go, from the
// preview's thread, to the IVoiceNotifyOwner set with SetNotifyOwner, which
// must only hand their value over to the owner's thread, where it goes to
// OnNotify.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "voice/VoicePreview.h"

namespace jibeloom {

class CBackgroundPreview {
public:
    // As CVoicePreview's. No thread starts until the first Play.
    explicit CBackgroundPreview(IVoiceArchive& archive, VoiceOutput output = {});
    // Stops, the copy goes, and the thread ends.
    ~CBackgroundPreview();
    CBackgroundPreview(const CBackgroundPreview&) = delete;
    CBackgroundPreview& operator=(const CBackgroundPreview&) = delete;

    // Returns at once. An archive that is unavailable or lacks the voice says
    // so here and leaves the one playing alone. Otherwise the result is
    // `playing`, the voice is PlayingVoice from now on, and the one playing
    // goes; should the voice then not play, the owner is told, and OnNotify
    // gives an end whose notPlayed says why.
    VoicePlayResult Start(int voiceId);
    // Start, then waits until the voice plays or is known not to: the result
    // is CVoicePreview::Play's, and a failure is told only here.
    VoicePlayResult Play(int voiceId);
    // Returns at once: nothing more is heard of the voice playing or being
    // prepared, no notice of it is given, and its copy goes shortly.
    void Stop();
    // Stop, and returns once the copy is gone and the preview's thread is idle.
    void StopAndWait();
    // As CVoicePreview's; what plays is stopped and waited for first.
    void SetNotifyOwner(IVoiceNotifyOwner* notify);
    // With a notice's value, on the owner's thread: the end of the voice
    // asked for last (it has stopped, its copy gone), or why it did not play.
    // None for a notice of a voice since replaced or stopped.
    std::optional<VoiceEnded> OnNotify(std::uintptr_t notice);

    // The voice asked for last, being prepared or playing; none once it has
    // ended or been stopped (as far as the notices handed to OnNotify tell).
    std::optional<int> PlayingVoice() const { return m_playingVoice; }

    // These wait for the work asked for so far, then answer on the preview's
    // thread. A pipeline is loaded.
    bool IsLoaded();
    // The loaded voice's length in seconds; 0 when none is loaded.
    double Duration();
    // The player the preview's thread uses, once it is idle; for tests, which
    // may only read it while nothing on that thread changes it.
    CVoicePlayer& Player();

private:
    // Hands the ends of the player's pipelines, which come from GStreamer's
    // threads, to the preview's thread.
    class CRelay final : public IVoiceNotifyOwner {
    public:
        explicit CRelay(CBackgroundPreview& preview) : m_preview(preview) {}
        void PostVoiceNotify(std::uintptr_t instance) override;

    private:
        CBackgroundPreview& m_preview;
    };

    // A notice for the owner: an end or a voice that did not play.
    struct Outcome {
        std::uintptr_t notice = 0;
        std::uint64_t generation = 0;  // the Start it belongs to
        VoiceEnded ended;
    };

    // Queues work for the preview's thread, starting it on first need; with
    // no thread to be had, runs it here.
    void Post(std::function<void()> task);
    void WaitIdle();
    template <class Result>
    Result Call(const std::function<Result()>& query);
    void Work();

    // On the preview's thread.
    void PrepareAndRun(std::uint64_t generation, int voiceId, bool tell);
    void TakeEnd(std::uintptr_t instance);
    void Tell(std::uint64_t generation, VoiceEnded ended);

    IVoiceArchive& m_archive;
    CRelay m_relay{*this};
    // Used on the preview's thread only, once that has started.
    CVoicePreview m_preview;
    std::uint64_t m_loadedGeneration = 0;

    // The owner's thread only.
    std::uint64_t m_nGeneration = 0;
    std::optional<int> m_playingVoice;

    // The Start whose voice is wanted now; the preview's thread drops any other.
    std::atomic<std::uint64_t> m_wanted{0};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_aTasks;
    bool m_bBusy = false;
    bool m_bQuit = false;
    std::deque<Outcome> m_aOutbox;
    std::uintptr_t m_nLastNotice = 0;
    // The last Start prepared, and what came of it, for Play to wait on.
    std::uint64_t m_nPrepared = 0;
    VoicePlayResult m_prepared;
    std::thread m_thread;

    // Held while the owner is told, so that SetNotifyOwner waits for a call in progress.
    std::mutex m_ownerMutex;
    IVoiceNotifyOwner* m_pNotify = nullptr;
};

}  // namespace jibeloom
