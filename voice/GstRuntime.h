#pragma once
// GStreamer's process-wide initialisation, done once on a thread of its own so
// that whoever starts it (the player's constructor, on the UI thread) never
// waits for the plugin registry.

namespace jibeloom {

class CGstRuntime {
public:
    // Returns at once; the first call starts the initialisation in the background.
    static void Start();
    // Starts the initialisation if needed and waits for it; true when GStreamer is usable.
    static bool Wait();
};

}  // namespace jibeloom
