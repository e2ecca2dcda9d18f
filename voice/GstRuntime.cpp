// GStreamer's process-wide initialisation, in the player's module.

#include <gst/gst.h>

#include <initializer_list>

#include "voice/GstModule.h"

namespace jibeloom {

bool StartGStreamer() {
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        return false;
    }
    // Load the plugins the player uses now, off the UI thread, rather than in
    // the first Load after the user pressed Play. A missing one is the player's concern.
    for (const char* name : {"filesrc", "decodebin", "typefind", "wavparse", "adpcmdec",
                             "audioconvert", "audioresample", "autoaudiosink"}) {
        if (GstElementFactory* factory = gst_element_factory_find(name)) {
            if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory))) {
                gst_object_unref(loaded);
            }
            gst_object_unref(factory);
        }
    }
    // GStreamer stays initialised for the rest of the process: gst_deinit may be
    // called only once and nothing may use GStreamer after it.
    return true;
}

}  // namespace jibeloom
