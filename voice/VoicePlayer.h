#pragma once
// Plays one sound file at a time through a GStreamer pipeline and tells its
// owner when the playback has ended.
//
// States: Empty (no pipeline), Held (a pipeline whose file did not render),
// Loaded (rendered, paused at the start), Playing, Stopped (paused, rewound).
// Run and Stop act only when loaded. All calls come from one thread (the UI
// thread); only IVoiceNotifyOwner::PostVoiceNotify comes from GStreamer's.

#include <cstdint>
#include <memory>
#include <string>

namespace jibeloom {

// Codes of the events that end a playback.
enum : long {
    EC_COMPLETE = 1,    // the file has played to its end
    EC_USERABORT = 2,   // kept for the owner's handler; this player does not raise it
    EC_ERRORABORT = 3,  // playback failed part-way (device error, damaged data)
};

class IVoiceNotifyOwner {
public:
    virtual ~IVoiceNotifyOwner() = default;
    // Called from any GStreamer thread each time an event is queued, with the
    // instance value of the pipeline that queued it. It must only hand the value
    // over to the owner's own thread (post an event): it must not call the player,
    // and must not wait for the owner's thread.
    virtual void PostVoiceNotify(std::uintptr_t instance) = 0;
};

class CVoiceEventQueue;

class CVoicePlayer {
public:
    // audioSink empty: the system's default sink (autoaudiosink). Otherwise an element
    // name or a pipeline fragment such as "audioconvert ! fakesink sync=true".
    // Returns at once: GStreamer initialises in the background, Load waits for it.
    explicit CVoicePlayer(std::string audioSink = {});
    ~CVoicePlayer();
    CVoicePlayer(const CVoicePlayer&) = delete;
    CVoicePlayer& operator=(const CVoicePlayer&) = delete;

    // path: the file's name as the file system spells it (UTF-8 on Windows).
    // Unloads first when not Empty, then builds a pipeline for the file and prerolls
    // it (bounded wait). Returns m_bLoaded: true when Loaded; false leaves it Held, or
    // Empty when no pipeline could be built (GStreamer or a plugin missing).
    bool Load(const std::string& path);
    // Names who is told about events of the current pipeline (nullptr: nobody). A
    // pipeline that Load builds later is told only after the next call.
    void SetNotifyOwner(IVoiceNotifyOwner* owner);
    void Run();
    // Pauses at once and rewinds to the start; never waits for the playback. Stays loaded.
    void Stop();
    // Releases the pipeline. Safe at any time, twice too. Once it returns, the owner is
    // no longer called for the old pipeline, and its instance value is no longer current.
    void Unload();

    bool IsLoaded() const { return m_bLoaded; }
    // Value carried by the current pipeline's notifications; 0 when Empty. Every
    // pipeline gets a new one, so a notification of a released pipeline never matches.
    std::uintptr_t GetInstance() const;
    // The next queued event of that pipeline, without waiting; false when none is
    // queued or instance is not the current pipeline's.
    bool GetEvent(std::uintptr_t instance, long& code, long& param1, long& param2);
    // Events carry no resources; kept so that the owner's handler reads like its model.
    void FreeEventParams(long code, long param1, long param2);

    // The pipeline has reached the playing state.
    bool IsPlaying() const;
    // The playing position in seconds; 0 when unknown or not loaded.
    double GetPosition() const;

    bool m_bLoaded = false;
    double m_duration = 0.0;  // seconds, read after a successful render

private:
    class CPipeline;

    std::string m_strAudioSink;
    IVoiceNotifyOwner* m_pNotifyOwner = nullptr;
    std::unique_ptr<CPipeline> m_pPipeline;
};

}  // namespace jibeloom
