// The GStreamer player: a module of its own (libjibeloom-gst.so), so that
// nothing of GStreamer is loaded until the first Load asks for it
// (GstModule.cpp loads it).

#include <gst/gst.h>

#include <chrono>
#include <cstring>
#include <future>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "base/Background.h"
#include "voice/GstModule.h"
#include "voice/OutputFailure.h"
#include "voice/VoiceEventQueue.h"
#include "voice/VoicePlayer.h"
#include "voice/WavMend.h"

// ThreadSanitizer cannot see GLib's locking (the system's GLib is not
// instrumented), so it is told the two orderings that GStreamer guarantees the
// bus handler: it runs only after it was installed, and never once the
// pipeline has reached NULL.
#if defined(__SANITIZE_THREAD__)
#define VOICE_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VOICE_UNDER_TSAN 1
#endif
#endif
#ifdef VOICE_UNDER_TSAN
extern "C" void AnnotateHappensBefore(const char* file, int line, const volatile void* addr);
extern "C" void AnnotateHappensAfter(const char* file, int line, const volatile void* addr);
#define VOICE_HAPPENS_BEFORE(addr) AnnotateHappensBefore(__FILE__, __LINE__, addr)
#define VOICE_HAPPENS_AFTER(addr) AnnotateHappensAfter(__FILE__, __LINE__, addr)
#else
#define VOICE_HAPPENS_BEFORE(addr) static_cast<void>(addr)
#define VOICE_HAPPENS_AFTER(addr) static_cast<void>(addr)
#endif

namespace jibeloom {

namespace {

// A damaged file must never hang Load; a sound file that renders at all is
// prerolled in milliseconds.
constexpr std::chrono::milliseconds kPrerollTimeout{5000};
constexpr GstClockTime kCommitTimeout = GST_SECOND;

using QueueRef = std::shared_ptr<CVoiceEventQueue>;

// Runs on whichever thread posts the message. Every message is dropped here,
// so nothing piles up on a bus that no main loop reads.
GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    VOICE_HAPPENS_AFTER(data);
    CVoiceEventQueue& events = **static_cast<QueueRef*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            events.PrerollDone(true);
            break;
        case GST_MESSAGE_ERROR:
            // During Load an error only fails the preroll; afterwards it ends the
            // playback, and the owner must hear of it to release the player.
            if (!events.PrerollDone(false)) {
                events.Push(PlaybackEnd::Failed);
            }
            break;
        case GST_MESSAGE_EOS:
            events.Push(PlaybackEnd::Finished);
            break;
        default:
            break;
    }
    VOICE_HAPPENS_BEFORE(data);
    return GST_BUS_DROP;
}

void DeleteQueueRef(gpointer data) {
    delete static_cast<QueueRef*>(data);
}

// The file's name, for messages.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// decodebin adds its pads once it knows the stream; the audio one feeds the converter.
void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) {
        caps = gst_pad_query_caps(pad, nullptr);
    }
    const bool audio =
        caps != nullptr && gst_caps_get_size(caps) > 0 &&
        g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    if (!audio) {
        return;
    }
    GstPad* sinkPad = gst_element_get_static_pad(static_cast<GstElement*>(data), "sink");
    if (sinkPad != nullptr) {
        if (!gst_pad_is_linked(sinkPad)) {
            gst_pad_link(pad, sinkPad);
        }
        gst_object_unref(sinkPad);
    }
}

// GStreamer 1.22's WAV parser times MS and IMA ADPCM data by a byte rate of its
// own reckoning, whatever the header says, and reckons about twice the real one.
// Each of its buffers then starts before the last one's sound has ended, and an
// audio device plays each over the one before: a voice ends after two thirds of
// it. A voice is one unbroken run of samples, so its decoder is told to time the
// samples it makes by their count, never by the parser's times.
void TimeByCount(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* klass = factory != nullptr
                            ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS)
                            : nullptr;
    GParamSpec* tolerance = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "tolerance");
    if (klass != nullptr && std::strstr(klass, "Decoder") != nullptr &&
        std::strstr(klass, "Audio") != nullptr && tolerance != nullptr &&
        tolerance->value_type == G_TYPE_INT64) {
        g_object_set(element, "tolerance", G_MAXINT64, nullptr);
    }
}

void OnDecoderAdded(GstBin*, GstElement* element, gpointer) {
    TimeByCount(element);
}

// Where no sound server and no device answers, the automatic sink falls back to
// a silent one (a fakesink of its own) and plays on as if all were well.
bool IsSilentChoice(GstElement* autoSink) {
    bool silent = true;  // no element chosen at all
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(autoSink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory =
            gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        const char* name =
            factory != nullptr ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
        silent = std::strcmp(name, "fakesink") == 0 || std::strcmp(name, "fakeaudiosink") == 0;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return silent;
}

bool IsAutoSink(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory != nullptr &&
           std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "autoaudiosink") ==
               0;
}

// The sink, or an automatic sink inside the given fragment, chose a silent one.
bool ChoseNoOutput(GstElement* sink) {
    if (IsAutoSink(sink)) {
        return IsSilentChoice(sink);
    }
    if (!GST_IS_BIN(sink)) {
        return false;
    }
    bool silent = false;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(sink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* element = GST_ELEMENT(g_value_get_object(&item));
        silent = silent || (IsAutoSink(element) && IsSilentChoice(element));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return silent;
}

// OpenAL Soft (1.19) writes its failures to standard error and has no call to
// stop it; where GStreamer's ALSA plugin has not yet routed ALSA's messages into
// GStreamer's log, its use of ALSA writes ALSA's as well. On Linux it only wraps
// PulseAudio, ALSA and OSS, which the automatic sink tries by themselves, so it
// is left out of the automatic choice, unless the user raised its rank
// (GST_PLUGIN_FEATURE_RANK). The others keep quiet by themselves: GStreamer's
// ALSA and JACK plugins route those libraries' messages into GStreamer's log,
// and PulseAudio's client says nothing of a server it cannot reach.
void LeaveOutChattySinks() {
    static const bool done = [] {
        if (GstElementFactory* openal = gst_element_factory_find("openalsink")) {
            if (gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(openal)) < GST_RANK_PRIMARY) {
                gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(openal), GST_RANK_NONE);
            }
            gst_object_unref(openal);
        }
        return true;
    }();
    static_cast<void>(done);
}

// Whether an automatic audio sink tries the factory's elements: an audio sink
// of at least marginal rank, as GStreamer's autodetect plugin chooses them.
gboolean IsAutoCandidate(GstPluginFeature* feature, gpointer /*data*/) {
    if (!GST_IS_ELEMENT_FACTORY(feature) ||
        gst_plugin_feature_get_rank(feature) < GST_RANK_MARGINAL) {
        return FALSE;
    }
    const char* klass =
        gst_element_factory_get_metadata(GST_ELEMENT_FACTORY(feature), GST_ELEMENT_METADATA_KLASS);
    return klass != nullptr && std::strstr(klass, "Sink") != nullptr &&
           std::strstr(klass, "Audio") != nullptr;
}

// The factory of the sink an automatic sink tries first: the one of the
// highest rank. Empty when there is none.
std::string FirstAutoCandidate() {
    GList* factories =
        gst_registry_feature_filter(gst_registry_get(), IsAutoCandidate, FALSE, nullptr);
    factories = g_list_sort(factories,
                            reinterpret_cast<GCompareFunc>(gst_plugin_feature_rank_compare_func));
    std::string name;
    if (factories != nullptr) {
        name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factories->data));
    }
    gst_plugin_feature_list_free(factories);
    return name;
}

// The factory of the sink whose error a message tells; empty when unknown. An
// automatic sink that found no output posts, as its own, the error of the
// first sink it tried (GStreamer 1.22 posts it as a warning of its own).
std::string FactoryOf(GstObject* source) {
    if (source == nullptr || !GST_IS_ELEMENT(source)) {
        return {};
    }
    if (IsAutoSink(GST_ELEMENT(source))) {
        return FirstAutoCandidate();
    }
    GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(source));
    const char* name = factory != nullptr ? GST_OBJECT_NAME(factory) : nullptr;
    return name != nullptr ? std::string(name) : std::string();
}

// Opens the sink's output on its own, before it joins the pipeline: whatever
// GStreamer says meanwhile is caught on a bus of the probe's own. None when an
// output was found (the sink is then READY, its device open); otherwise why
// not, GStreamer's own words kept as the detail, and the sink is back in NULL.
std::optional<CMessage> ProbeOutput(GstElement* sink) {
    LeaveOutChattySinks();
    GstBus* bus = gst_bus_new();
    gst_element_set_bus(sink, bus);
    const GstStateChangeReturn ret = gst_element_set_state(sink, GST_STATE_READY);
    std::string said;
    std::optional<OutputFailure> failure;
    while (GstMessage* message = gst_bus_pop_filtered(
               bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_WARNING))) {
        GError* error = nullptr;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            gst_message_parse_error(message, &error, nullptr);
        } else {
            gst_message_parse_warning(message, &error, nullptr);
        }
        if (error != nullptr) {
            // The first sink tried is the one the system prefers; a busy
            // device anywhere is what the user can do something about.
            const OutputFailure kind =
                ClassifyGstOutputError(g_quark_to_string(error->domain), error->code,
                                       FactoryOf(GST_MESSAGE_SRC(message)));
            if (!failure || kind == OutputFailure::Busy) {
                failure = kind;
                said = error->message != nullptr ? error->message : "";
            }
        }
        g_clear_error(&error);
        gst_message_unref(message);
    }
    gst_element_set_bus(sink, nullptr);
    gst_object_unref(bus);
    if (ret != GST_STATE_CHANGE_FAILURE && !ChoseNoOutput(sink)) {
        return std::nullopt;
    }
    gst_element_set_state(sink, GST_STATE_NULL);
    if (!failure) {
        return MakeMessage(MessageId::OutputNoDeviceAnswered);
    }
    return OutputFailureMessage(*failure, std::move(said));
}

GstElement* MakeSink(const std::string& description) {
    if (description.empty()) {
        return gst_element_factory_make("autoaudiosink", nullptr);
    }
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (error != nullptr) {
        g_clear_error(&error);
        if (sink != nullptr) {
            gst_object_unref(gst_object_ref_sink(sink));
        }
        return nullptr;
    }
    return sink;
}

// A sink made for the pipeline, its output opened (READY), or why no output
// answered (the sink is then back in NULL).
struct ProbedSink {
    GstElement* element = nullptr;  // floating, as made
    std::optional<CMessage> noOutput;
};

// For the system's sound output, the sink that the automatic one would try
// first is made and opened directly, which spares the automatic sink's own
// search and wrapping; should it not open, the automatic sink tries them all
// as ever, and it is the one whose failure is told.
ProbedSink MakeProbedSink(const std::string& description) {
    if (description.empty()) {
        LeaveOutChattySinks();
        const std::string first = FirstAutoCandidate();
        if (GstElement* direct =
                first.empty() ? nullptr : gst_element_factory_make(first.c_str(), nullptr)) {
            if (!ProbeOutput(direct)) {
                return {direct, std::nullopt};
            }
            gst_object_unref(gst_object_ref_sink(direct));
        }
    }
    ProbedSink probed{MakeSink(description), std::nullopt};
    if (probed.element != nullptr) {
        probed.noOutput = ProbeOutput(probed.element);
    }
    return probed;
}

// The decoder between the WAV parser and the converter: none for PCM,
// GStreamer's ADPCM decoder for the two ADPCM formats the header check knows
// (MS and IMA), and decodebin for anything else the parser hands on (MP3 and
// the like). A decoder named outright starts the sound sooner than decodebin,
// which finds the stream's type and links its decoder only once data flows.
const char* DecoderFor(std::uint16_t tag) {
    switch (tag) {
        case kWavTagPcm:
            return nullptr;
        case kWavTagMsAdpcm:
        case kWavTagImaAdpcm:
            return "adpcmdec";
        default:
            return "decodebin";
    }
}

// One pipeline: filesrc ! wavparse ! [decoder !] audioconvert ! audioresample
// ! sink, with its bus handler. Only the WAV parser reads the file; the
// decoder sees nothing but the audio stream that the parser gives it, so no
// other demuxer is ever handed a voice's bytes.
class CPipeline {
public:
    // decoder: the element that decodes the parser's stream; null for PCM.
    static std::unique_ptr<CPipeline> Create(const std::string& path, const std::string& sink,
                                             const char* decoder);
    ~CPipeline();
    CPipeline(const CPipeline&) = delete;
    CPipeline& operator=(const CPipeline&) = delete;

    GstElement* Element() const { return m_pPipeline; }
    CVoiceEventQueue& Events() const { return *m_pEvents; }
    // Why the sink found no sound output; none when it found one.
    const std::optional<CMessage>& NoOutput() const { return m_noOutput; }

private:
    CPipeline(GstElement* pipeline, std::optional<CMessage> noOutput)
        : m_pPipeline(pipeline),
          m_pBus(gst_element_get_bus(pipeline)),
          m_pEvents(std::make_shared<CVoiceEventQueue>()),
          m_pHandlerRef(new QueueRef(m_pEvents)),
          m_noOutput(std::move(noOutput)) {
        VOICE_HAPPENS_BEFORE(m_pHandlerRef);
        gst_bus_set_sync_handler(m_pBus, OnBusMessage, m_pHandlerRef, DeleteQueueRef);
    }

    GstElement* m_pPipeline;
    GstBus* m_pBus;
    QueueRef m_pEvents;
    QueueRef* m_pHandlerRef;  // the bus handler's own reference, deleted with the handler
    std::optional<CMessage> m_noOutput;
};

std::unique_ptr<CPipeline> CPipeline::Create(const std::string& path, const std::string& sink,
                                             const char* decoderName) {
    const bool decode = decoderName != nullptr;
    // Opening the sound output (a sound server's connection, say) is the
    // longest step: it runs beside the making of the other elements.
    std::future<ProbedSink> probing =
        RunInBackground([&sink] { return MakeProbedSink(sink); });
    GstElement* made[] = {
        gst_element_factory_make("filesrc", nullptr),
        gst_element_factory_make("wavparse", nullptr),
        decode ? gst_element_factory_make(decoderName, nullptr) : nullptr,
        gst_element_factory_make("audioconvert", nullptr),
        gst_element_factory_make("audioresample", nullptr),
    };
    ProbedSink probed = probing.get();
    GstElement* elements[] = {made[0], made[1], made[2], made[3], made[4], probed.element};
    GstElement* pipeline = gst_pipeline_new(nullptr);
    if (pipeline != nullptr) {
        gst_object_ref_sink(pipeline);  // ours, not floating
    }
    bool complete = pipeline != nullptr;
    for (std::size_t i = 0; i < std::size(elements); ++i) {
        complete = complete && (elements[i] != nullptr || (i == 2 && !decode));
    }
    if (!complete) {
        if (probed.element != nullptr) {
            gst_element_set_state(probed.element, GST_STATE_NULL);  // the probe may have opened it
        }
        for (GstElement* e : elements) {
            if (e != nullptr) {
                gst_object_unref(gst_object_ref_sink(e));
            }
        }
        if (pipeline != nullptr) {
            gst_object_unref(pipeline);
        }
        return nullptr;
    }
    auto [src, parse, decoder, convert, resample, out] = elements;
    std::optional<CMessage> noOutput = std::move(probed.noOutput);
    gst_bin_add_many(GST_BIN(pipeline), src, parse, convert, resample, out, nullptr);
    // decodebin has no source pad until it knows the stream: it is linked as it adds one.
    const bool late = decode && std::strcmp(decoderName, "decodebin") == 0;
    // Linked unchecked: every element's pads take audio, and with the
    // sink's output open, a check would ask the sound server what it takes,
    // which the first buffer's caps ask anyway. A sink that takes no audio
    // fails to negotiate then, as it would fail here.
    const auto link = [](std::initializer_list<GstElement*> chain) {
        GstElement* previous = nullptr;
        for (GstElement* e : chain) {
            if (previous != nullptr && !gst_element_link_pads_full(previous, "src", e, "sink",
                                                                   GST_PAD_LINK_CHECK_NOTHING)) {
                return false;
            }
            previous = e;
        }
        return true;
    };
    bool linked = false;
    if (late) {
        gst_bin_add(GST_BIN(pipeline), decoder);
        linked = link({src, parse, decoder}) && link({convert, resample, out});
    } else if (decode) {
        gst_bin_add(GST_BIN(pipeline), decoder);
        TimeByCount(decoder);
        linked = link({src, parse, decoder, convert, resample, out});
    } else {
        linked = link({src, parse, convert, resample, out});
    }
    if (!linked) {
        gst_element_set_state(out, GST_STATE_NULL);  // the probe may have opened it
        gst_object_unref(pipeline);
        return nullptr;
    }
    g_object_set(src, "location", path.c_str(), nullptr);
    if (late) {
        g_signal_connect(decoder, "pad-added", G_CALLBACK(OnPadAdded), convert);
        g_signal_connect(decoder, "element-added", G_CALLBACK(OnDecoderAdded), nullptr);
    }
    if (!noOutput) {
        // The rest follows the sink into READY, so that every way out leaves
        // from one state.
        gst_element_set_state(pipeline, GST_STATE_READY);
    }
    return std::unique_ptr<CPipeline>(new CPipeline(pipeline, std::move(noOutput)));
}

CPipeline::~CPipeline() {
    // The owner first, so that nothing reaches it while the pipeline winds down;
    // setting NULL joins the streaming threads; then the handler goes.
    m_pEvents->Close();
    gst_element_set_state(m_pPipeline, GST_STATE_NULL);
    VOICE_HAPPENS_AFTER(m_pHandlerRef);
    gst_bus_set_sync_handler(m_pBus, nullptr, nullptr, nullptr);
    gst_object_unref(m_pBus);
    gst_object_unref(m_pPipeline);
}

}  // namespace

class CGstBackend final : public IVoiceBackend {
public:
    explicit CGstBackend(std::string sink) : m_strSink(std::move(sink)) {}
    ~CGstBackend() override { Unload(); }
    CGstBackend(const CGstBackend&) = delete;
    CGstBackend& operator=(const CGstBackend&) = delete;

    VoiceLoadResult Load(const std::string& path) override;
    void Run() override;
    void Stop() override;
    void Unload() override;
    CVoiceEventQueue* Events() const override;
    double Duration() const override { return m_duration; }
    bool IsPlaying() const override;
    double GetPosition() const override;

private:
    std::string m_strSink;
    std::unique_ptr<CPipeline> m_pPipeline;
    bool m_bLoaded = false;
    double m_duration = 0.0;
};

VoiceLoadResult CGstBackend::Load(const std::string& path) {
    Unload();
    const std::string name = FileName(path);
    const auto fail = [&name](MessageId id) {
        return VoiceLoadResult{false, MakeMessage(id, name), {}};
    };
    // Refused when the file is no WAV file: nothing else may parse it.
    // Refused too when a header field is damaged: no decoder may see it.
    const WavMendResult checked = CheckAndMendWav(path);
    if (std::optional<VoiceLoadResult> refused = RefusedVoiceFile(checked, name)) {
        return *refused;
    }
    m_pPipeline = CPipeline::Create(path, m_strSink, DecoderFor(checked.tag));
    if (!m_pPipeline) {
        return fail(MessageId::SoundSystemPartMissing);
    }
    // Held: a silent sink would play the voice as if all were well.
    if (const std::optional<CMessage>& why = m_pPipeline->NoOutput()) {
        return {false, MakeMessage(MessageId::NoSoundOutput, *why), {}};
    }
    GstElement* pipeline = m_pPipeline->Element();
    CVoiceEventQueue& events = m_pPipeline->Events();
    GstStateChangeReturn ret = gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (ret == GST_STATE_CHANGE_ASYNC) {
        ret = events.WaitPreroll(kPrerollTimeout) == CVoiceEventQueue::Preroll::Done
                  ? gst_element_get_state(pipeline, nullptr, nullptr, kCommitTimeout)
                  : GST_STATE_CHANGE_FAILURE;
    }
    // From here on an error is a playback event, not a failed preroll.
    events.PrerollDone(false);
    if (ret != GST_STATE_CHANGE_SUCCESS && ret != GST_STATE_CHANGE_NO_PREROLL) {
        // Held: the pipeline stays until Unload, but lets go of the file and its
        // threads. Further errors of the failed preroll are no playback events.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        events.Discard();
        return fail(MessageId::VoiceCannotPlay);
    }
    m_bLoaded = true;
    gint64 duration = 0;
    if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) && duration > 0) {
        m_duration = static_cast<double>(duration) / GST_SECOND;
    }
    return {true, {}, {}};
}

void CGstBackend::Run() {
    if (m_bLoaded) {
        gst_element_set_state(m_pPipeline->Element(), GST_STATE_PLAYING);
    }
}

void CGstBackend::Stop() {
    if (!m_bLoaded) {
        return;
    }
    // Pausing silences the sink at once; the flushing seek rewinds without
    // waiting for the stream, also after the end of the file.
    GstElement* pipeline = m_pPipeline->Element();
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            0);
}

void CGstBackend::Unload() {
    m_pPipeline.reset();
    m_bLoaded = false;
    m_duration = 0.0;
}

CVoiceEventQueue* CGstBackend::Events() const {
    return m_pPipeline ? &m_pPipeline->Events() : nullptr;
}

bool CGstBackend::IsPlaying() const {
    if (!m_pPipeline) {
        return false;
    }
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(m_pPipeline->Element(), &current, &pending, 0);
    return current == GST_STATE_PLAYING && pending == GST_STATE_VOID_PENDING;
}

double CGstBackend::GetPosition() const {
    gint64 position = 0;
    if (!m_bLoaded ||
        !gst_element_query_position(m_pPipeline->Element(), GST_FORMAT_TIME, &position) ||
        position < 0) {
        return 0.0;
    }
    return static_cast<double>(position) / GST_SECOND;
}

}  // namespace jibeloom

extern "C" JIBELOOM_GST_EXPORT bool JibeloomGstStart() {
    return jibeloom::StartGStreamer();
}

extern "C" JIBELOOM_GST_EXPORT jibeloom::IVoiceBackend* JibeloomGstBackend(const char* sink) {
    return new jibeloom::CGstBackend(sink != nullptr ? sink : "");
}
