/*
 * Runs the voice preview's work as a queue of tasks on one worker thread, which Post starts on
 * first need. Start, Play and Stop each take a new generation number, and work or news carrying an
 * older one is dropped. The end of a pipeline enters the same queue through the relay, Tell files
 * it in the outbox, and the owner fetches it by its notice value in OnNotify. m_mutex guards the
 * queue, the outbox and the prepared result; m_ownerMutex guards only the pointer to the owner.
 */
#include "voice/BackgroundPreview.h"

#include <future>
#include <system_error>
#include <utility>

namespace jibeloom {

CBackgroundPreview::CBackgroundPreview(IVoiceArchive& archive, VoiceOutput output)
    : m_archive(archive), m_preview(archive, std::move(output)) {
    // The relay is declared before m_preview, so it is built first and outlives it.
    m_preview.SetNotifyOwner(&m_relay);
}

CBackgroundPreview::~CBackgroundPreview() {
    StopAndWait();
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex, so that the worker cannot miss it between testing its condition
            // and going to sleep.
            m_bQuit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
}

void CBackgroundPreview::Post(std::function<void()> task) {
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        try {
            // The new thread stops at m_mutex in Work until the task below is queued. The
            // assignment is under the lock because the relay reads m_thread from other threads.
            m_thread = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to spare: the owner's thread does the work itself.
            lock.unlock();
            // Run with the mutex released, since PrepareAndRun and Tell lock it themselves. The
            // next Post tries for a thread again.
            task();
            return;
        }
    }
    m_aTasks.push_back(std::move(task));
    lock.unlock();
    // All waiters are woken, because the worker, WaitIdle and Play share this condition variable,
    // each with its own condition.
    m_changed.notify_all();
}

void CBackgroundPreview::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bQuit || !m_aTasks.empty(); });
        // Empty after the wait means that quitting was asked for; tasks still queued at that point
        // are run first.
        if (m_aTasks.empty()) {
            return;
        }
        std::function<void()> task = std::move(m_aTasks.front());
        m_aTasks.pop_front();
        // Set in the same locked stretch as the removal, so that WaitIdle cannot find the queue
        // empty while a task is about to run.
        m_bBusy = true;
        lock.unlock();
        task();
        lock.lock();
        m_bBusy = false;
        m_changed.notify_all();
    }
}

void CBackgroundPreview::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_aTasks.empty() && !m_bBusy; });
}

template <class Result>
Result CBackgroundPreview::Call(const std::function<Result()>& query) {
    std::promise<Result> answer;
    std::future<Result> answered = answer.get_future();
    // The captures by reference hold because get() keeps this frame alive until the task has
    // answered.
    Post([&] { answer.set_value(query()); });
    return answered.get();
}

void CBackgroundPreview::CRelay::PostVoiceNotify(std::uintptr_t instance) {
    // From GStreamer's threads, which must not wait for the preview's.
    CBackgroundPreview& preview = m_preview;
    std::unique_lock lock(preview.m_mutex);
    preview.m_aTasks.push_back([&preview, instance] { preview.TakeEnd(instance); });
    const bool worker = preview.m_thread.joinable();
    lock.unlock();
    if (worker) {
        preview.m_changed.notify_all();
        return;
    }
    // No thread of the preview's: the owner's thread takes the end in OnNotify.
    std::lock_guard owner(preview.m_ownerMutex);
    if (preview.m_pNotify != nullptr) {
        // Notices are numbered from 1, so 0 matches no outbox entry. It only makes OnNotify run
        // the queued TakeEnd, whose Tell then posts a notice with a real number.
        preview.m_pNotify->PostVoiceNotify(0);
    }
}

VoicePlayResult CBackgroundPreview::Start(int voiceId) {
    // Said at once, from what is already known; the voice playing plays on.
    if (std::optional<CMessage> unavailable = m_archive.Unavailable()) {
        return {false, std::move(unavailable)};
    }
    if (!m_archive.HasVoice(voiceId)) {
        return {false, m_archive.MissingVoiceMessage(voiceId)};
    }
    // The sound system starts loading at once, beside the preview's thread.
    CVoicePlayer::WarmUp();
    const std::uint64_t generation = ++m_nGeneration;
    // Stored before the task is queued, so that an older preparation sees itself replaced. If
    // requests 1 and 2 are both queued, task 1 finds 2 wanted and does nothing, and task 2 plays.
    m_wanted = generation;
    m_playingVoice = voiceId;
    Post([this, generation, voiceId] { PrepareAndRun(generation, voiceId, true); });
    return {true, std::nullopt};
}

VoicePlayResult CBackgroundPreview::Play(int voiceId) {
    if (std::optional<CMessage> unavailable = m_archive.Unavailable()) {
        return {false, std::move(unavailable)};
    }
    if (!m_archive.HasVoice(voiceId)) {
        return {false, m_archive.MissingVoiceMessage(voiceId)};
    }
    const std::uint64_t generation = ++m_nGeneration;
    m_wanted = generation;
    m_playingVoice = voiceId;
    Post([this, generation, voiceId] { PrepareAndRun(generation, voiceId, false); });
    VoicePlayResult result;
    {
        std::unique_lock lock(m_mutex);
        // When Post had to run the work itself, m_nPrepared has already reached this generation
        // and the wait ends at once.
        m_changed.wait(lock, [&] { return m_nPrepared >= generation; });
        result = m_prepared;
    }
    if (!result) {
        m_playingVoice.reset();
    }
    return result;
}

void CBackgroundPreview::PrepareAndRun(std::uint64_t generation, int voiceId, bool tell) {
    // Asked for again meanwhile: the later request is what is wanted, and it
    // stops whatever this one would leave playing.
    VoicePlayResult prepared{false, std::nullopt};
    if (m_wanted == generation) {
        // Loading while the voice is copied out, when Play did not start it.
        CVoicePlayer::WarmUp();
        prepared = m_preview.Prepare(voiceId);
        // Asked again because a Stop or Start may have come during Prepare. One that comes after
        // this test has its own task queued behind this one, which stops the voice.
        if (m_wanted != generation) {
            m_preview.Stop();
        } else if (prepared) {
            // TakeEnd marks the pipeline's end with this number, which tells OnNotify which
            // request it belongs to.
            m_loadedGeneration = generation;
            m_preview.Run();
        } else if (tell) {
            Tell(generation, VoiceEnded{voiceId, PlaybackEnd::Failed, prepared.message});
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // Recorded for a dropped request too, and under one lock with the result, so that Play
        // reads a matching pair.
        m_nPrepared = generation;
        m_prepared = std::move(prepared);
    }
    m_changed.notify_all();
}

void CBackgroundPreview::TakeEnd(std::uintptr_t instance) {
    if (std::optional<VoiceEnded> ended = m_preview.OnNotify(instance)) {
        Tell(m_loadedGeneration, std::move(*ended));
    }
}

void CBackgroundPreview::Tell(std::uint64_t generation, VoiceEnded ended) {
    std::uintptr_t notice = 0;
    {
        std::lock_guard lock(m_mutex);
        notice = ++m_nLastNotice;
        // Filed before the owner is told, so that the entry is there when the notice reaches
        // OnNotify.
        m_aOutbox.push_back({notice, generation, std::move(ended)});
    }
    std::lock_guard owner(m_ownerMutex);
    if (m_pNotify != nullptr) {
        m_pNotify->PostVoiceNotify(notice);
    }
}

void CBackgroundPreview::Stop() {
    // This number belongs to no voice, so that whatever is queued, being prepared or waiting in
    // the outbox counts as out of date.
    m_wanted = ++m_nGeneration;
    m_playingVoice.reset();
    if (m_thread.joinable()) {
        Post([this] { m_preview.Stop(); });
    } else {
        // Without a worker nothing else uses m_preview, and Post would start a thread merely to
        // stop.
        m_preview.Stop();
    }
}

void CBackgroundPreview::StopAndWait() {
    Stop();
    WaitIdle();
}

void CBackgroundPreview::SetNotifyOwner(IVoiceNotifyOwner* notify) {
    StopAndWait();
    std::lock_guard owner(m_ownerMutex);
    m_pNotify = notify;
}

std::optional<VoiceEnded> CBackgroundPreview::OnNotify(std::uintptr_t notice) {
    if (!m_thread.joinable()) {
        // The ends the relay queued for want of a thread are taken here.
        std::unique_lock lock(m_mutex);
        while (!m_aTasks.empty()) {
            std::function<void()> task = std::move(m_aTasks.front());
            m_aTasks.pop_front();
            // TakeEnd reaches Tell, which locks this mutex itself.
            lock.unlock();
            task();
            lock.lock();
        }
    }
    std::optional<Outcome> outcome;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_aOutbox.begin(); it != m_aOutbox.end(); ++it) {
            if (notice != 0 && it->notice == notice) {
                outcome = std::move(*it);
                m_aOutbox.erase(it);
                break;
            }
        }
        // What belongs to a replaced or stopped voice is never asked for again.
        std::erase_if(m_aOutbox, [this](const Outcome& o) { return o.generation != m_nGeneration; });
    }
    // The entry found may itself be out of date: if generation 3 ended and Stop then made it 4,
    // the notice yields nothing and PlayingVoice is left as it is.
    if (!outcome || outcome->generation != m_nGeneration) {
        return std::nullopt;
    }
    m_playingVoice.reset();
    return std::move(outcome->ended);
}

bool CBackgroundPreview::IsLoaded() {
    if (!m_thread.joinable()) {
        // Asked directly, because Call would go through Post and start a thread just for the
        // question.
        return m_preview.IsLoaded();
    }
    return Call<bool>([this] { return m_preview.IsLoaded(); });
}

double CBackgroundPreview::Duration() {
    if (!m_thread.joinable()) {
        return m_preview.IsLoaded() ? m_preview.Player().Duration() : 0.0;
    }
    return Call<double>(
        [this] { return m_preview.IsLoaded() ? m_preview.Player().Duration() : 0.0; });
}

CVoicePlayer& CBackgroundPreview::Player() {
    WaitIdle();
    return m_preview.Player();
}

}  // namespace jibeloom
