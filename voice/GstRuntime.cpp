// GStreamer's process-wide initialisation, in the player's module.

#include <dlfcn.h>
#include <gst/gst.h>

#include <string>
#include <system_error>
#include <thread>

#include "voice/GstModule.h"

namespace jibeloom {

namespace {

// The plugin libraries that take longest to load, the sound server's sink
// (with its client library) and the WAV parser (with GStreamer's RIFF and
// audio libraries), loaded by the dynamic loader while GStreamer reads its
// registry, which loads none: when the first pipeline makes its elements,
// GStreamer finds them in memory. More of them only slow the registry's
// reading. One missing (another sink in use, plugins elsewhere) is simply
// loaded later, or not at all, as GStreamer decides.
void PreloadPlugins() {
#ifdef JIBELOOM_GST_PLUGINS_DIR
    for (const char* name : {"pulseaudio", "wavparse"}) {
        const std::string path = std::string(JIBELOOM_GST_PLUGINS_DIR "/libgst") + name + ".so";
        // Never closed: GStreamer keeps the plugins it loads for good, too.
        static_cast<void>(dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL));
    }
#endif
}

}  // namespace

bool StartGStreamer() {
    std::thread preload;
    try {
        preload = std::thread(PreloadPlugins);
    } catch (const std::system_error&) {
        // No thread to spare: the plugins load as the pipeline needs them.
    }
    const bool started = gst_init_check(nullptr, nullptr, nullptr);
    if (preload.joinable()) {
        preload.join();
    }
    // GStreamer stays initialised for the rest of the process: gst_deinit may be
    // called only once and nothing may use GStreamer after it.
    return started;
}

}  // namespace jibeloom
