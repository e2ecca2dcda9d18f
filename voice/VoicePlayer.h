#pragma once
// Plays one sound file at a time and tells its owner when the playback has
// ended: through a GStreamer pipeline on Linux, through waveOut on Windows.
//
// States: Empty (no pipeline), Held (a pipeline whose file did not render),
// Loaded (rendered, paused at the start), Playing, Stopped (paused, rewound).
// Run and Stop act only when loaded. All calls come from one thread (the UI
// thread); only IVoiceNotifyOwner::PostVoiceNotify comes from the player's own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "voice/WavHeader.h"
#include "voice/WavMend.h"

namespace jibeloom {

// How a playback ended.
enum class PlaybackEnd {
    Finished,  // the file has played to its end
    Failed,    // playback failed part-way (device error, damaged data)
};

class IVoiceNotifyOwner {
public:
    virtual ~IVoiceNotifyOwner() = default;
    // Called from any GStreamer thread each time a playback's end is queued,
    // with the instance value of the pipeline that queued it. It must only hand the value
    // over to the owner's own thread (post an event): it must not call the player,
    // and must not wait for the owner's thread.
    virtual void PostVoiceNotify(std::uintptr_t instance) = 0;
};

class CVoiceEventQueue;
class IWaveOut;  // voice/WaveOut.h

// What Load did: the file is loaded, or the message that says why not.
struct VoiceLoadResult {
    bool loaded = false;
    // When not loaded: why.
    std::optional<CMessage> error;
    // When its header was refused: the field that is damaged. The player
    // knows only the file, so the one who knows the voice words the message.
    std::optional<WavField> damaged;

    explicit operator bool() const { return loaded; }
};

// What every player says of a file the WAV check refused (no WAV file, or a
// damaged header field: nothing else may parse it); nothing when it passed.
inline std::optional<VoiceLoadResult> RefusedVoiceFile(const WavMendResult& checked,
                                                       const std::string& name) {
    switch (checked.check) {
        case WavCheck::Ok:
            return std::nullopt;
        case WavCheck::Unreadable:
            return VoiceLoadResult{false, MakeMessage(MessageId::VoiceUnreadable, name), {}};
        case WavCheck::NotWave:
            return VoiceLoadResult{false, MakeMessage(MessageId::VoiceNotWav, name), {}};
        case WavCheck::Damaged:
            return VoiceLoadResult{false, MakeMessage(MessageId::VoiceCannotPlay, name),
                                   checked.damaged};
    }
    return std::nullopt;
}

// Where a player's sound goes. Empty: the system's sound output.
struct VoiceOutput {
    VoiceOutput() = default;
    // Implicit, so that a sink's description reads as the output it names.
    VoiceOutput(std::string sink) : gstSink(std::move(sink)) {}
    VoiceOutput(const char* sink) : gstSink(sink) {}

    // GStreamer (Linux): an element name or a pipeline fragment that ends in
    // a sink, such as "audioconvert ! fakesink sync=true"; empty for the
    // automatic one. The Windows player has no use for it.
    std::string gstSink;
    // Windows: the waveOut calls to play through; null for the system's.
    IWaveOut* waveOut = nullptr;

    bool operator==(const VoiceOutput&) const = default;
};

// The one interface that each platform's player implements: GStreamer's in a
// module of its own (loaded at the first Load), waveOut's on Windows. Only
// CVoicePlayer calls it; its calls mean what CVoicePlayer's of the same name do.
class IVoiceBackend {
public:
    virtual ~IVoiceBackend() = default;
    virtual VoiceLoadResult Load(const std::string& path) = 0;
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual void Unload() = 0;
    // The current pipeline's ends of playback; null when there is none.
    virtual CVoiceEventQueue* Events() const = 0;
    virtual double Duration() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual double GetPosition() const = 0;
};

class CVoicePlayer {
public:
    // Returns at once: nothing of the sound system is loaded until the first
    // Load (or WarmUp).
    explicit CVoicePlayer(VoiceOutput output = {});
    ~CVoicePlayer();
    CVoicePlayer(const CVoicePlayer&) = delete;
    CVoicePlayer& operator=(const CVoicePlayer&) = delete;

    // Starts loading the sound system in the background, so that the first
    // Load finds it ready; returns at once. Linux: GStreamer's player module
    // and GStreamer's own initialisation. Windows: nothing to do.
    static void WarmUp();
    // Starts it if needed and waits for it; true when the sound system is usable.
    static bool WaitUntilReady();

    // path: the file's name as the file system spells it (UTF-8 on Windows).
    // Unloads first when not Empty, then builds a pipeline for the file and prerolls
    // it (bounded wait). Loaded when the result says so; otherwise it is Held, or
    // Empty when no pipeline could be built (the player's module, GStreamer or a
    // plugin missing), and the result's error tells why. Held too when the sink
    // finds no sound output (its device does not open, or the automatic sink falls
    // back to a silent one): nothing would be heard, and the error says so in the
    // sound system's words.
    // Only a file that begins "RIFF....WAVE" is played, through the WAV parser
    // alone, and only when its header passes WavHeader.h's checks. The file must
    // be the caller's own copy: endings that GStreamer's WAV parser misreads are
    // mended in it first (see WavMend.h).
    VoiceLoadResult Load(const std::string& path);
    // Names who is told about the ends of the current pipeline's playback (nullptr: nobody). A
    // pipeline that Load builds later is told only after the next call.
    void SetNotifyOwner(IVoiceNotifyOwner* owner);
    void Run();
    // Pauses at once and rewinds to the start; never waits for the playback. Stays loaded.
    void Stop();
    // Releases the pipeline. Safe at any time, twice too. Once it returns, the owner is
    // no longer called for the old pipeline, and its instance value is no longer current.
    void Unload();

    bool IsLoaded() const { return m_bLoaded; }
    // The loaded file's length in seconds, as read after it rendered; 0 when not
    // loaded or when the length is unknown.
    double Duration() const { return m_duration; }
    // Value carried by the current pipeline's notifications; 0 when Empty. Every
    // pipeline gets a new one, so a notification of a released pipeline never matches.
    std::uintptr_t GetInstance() const;
    // The oldest queued end of that pipeline's playback, without waiting; none
    // when none is queued or instance is not the current pipeline's.
    std::optional<PlaybackEnd> TakeEnd(std::uintptr_t instance);

    // The pipeline has reached the playing state.
    bool IsPlaying() const;
    // The playing position in seconds; 0 when unknown or not loaded.
    double GetPosition() const;

private:
    CVoiceEventQueue* Events() const;

    VoiceOutput m_output;
    // The platform's player, made at the first Load.
    std::unique_ptr<IVoiceBackend> m_pBackend;
    bool m_bLoaded = false;
    double m_duration = 0.0;  // seconds, read after a successful render
};

// The platform's player for `output`, or why there is none (on Linux: the
// module could not be loaded, or GStreamer did not start). Waits for WarmUp's
// work. Voice `name` is what the message names.
struct VoiceBackendResult {
    std::unique_ptr<IVoiceBackend> backend;
    std::optional<CMessage> error;
};
VoiceBackendResult MakeVoiceBackend(const VoiceOutput& output, const std::string& name);

}  // namespace jibeloom
