#pragma once
// The GStreamer player's module (libjibeloom-gst.so) and what it exports.
// The program loads it at the first Load, so that GStreamer's libraries stay
// out of a process that plays nothing (GstModule.cpp). The module and the
// program are built together, so the C++ types they share need no version.

namespace jibeloom {

class IVoiceBackend;

// The module's file name, found through the program's run path: next to the
// build tree's programs' module folder, or ../lib/jibeloom from an installed one.
inline constexpr const char* kGstModuleName = "libjibeloom-gst.so";
// bool (): initialises GStreamer; true when GStreamer is usable. Called once,
// off the UI thread. Plugins load as the first pipeline makes its elements.
inline constexpr const char* kGstStartSymbol = "JibeloomGstStart";
// IVoiceBackend* (const char* sink): a new player for the sink's description.
inline constexpr const char* kGstBackendSymbol = "JibeloomGstBackend";

// In the module: GStreamer's process-wide initialisation (GstRuntime.cpp).
bool StartGStreamer();

}  // namespace jibeloom

#define JIBELOOM_GST_EXPORT __attribute__((visibility("default")))
