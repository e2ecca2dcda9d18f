// GStreamer's process-wide initialisation, in the player's module.

#include <gst/gst.h>

#include "voice/GstModule.h"

namespace jibeloom {

bool StartGStreamer() {
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        return false;
    }
    // GStreamer stays initialised for the rest of the process: gst_deinit may be
    // called only once and nothing may use GStreamer after it.
    return true;
}

}  // namespace jibeloom
