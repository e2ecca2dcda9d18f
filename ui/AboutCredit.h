#pragma once
// What the About box says the program is built on: Qt, under its own licence
// (on Windows linked into the program), and the sound system. %1: Qt's version.

namespace jibeloom {

#ifdef _WIN32
inline constexpr char kBuiltOnCredit[] = "Built on Qt %1 (LGPL-3.0), linked in:\nqt.io";
#else
inline constexpr char kBuiltOnCredit[] =
    "Built on Qt %1 (LGPL-3.0) and GStreamer:\nqt.io, gstreamer.freedesktop.org";
#endif

}  // namespace jibeloom
