#pragma once
// That Jibeloom runs, for its installer and uninstaller: they wait for every
// running copy to end before they replace or remove the program, which a
// running copy would otherwise keep (or run on half replaced).

namespace jibeloom {

// The mark's name in the system's object namespaces. The installer and the
// uninstaller look for the same name (cmake/RunningCheck.nsh).
inline constexpr char kRunningMarkName[] = "Jibeloom-Running";

// Where the mark was made.
enum class RunningMarkScope {
    None,         // nowhere (not Windows, or the system refused both)
    AllSessions,  // "Global\": another user's copy counts too
    ThisSession,  // "Local\": the global one could not be made or opened
};

// Windows: holds, until the process ends, a handle to the named mutex
// "Global\<name>", made so that every user may open it to wait on it
// (SYNCHRONIZE) and nobody may do more; "Local\<name>" when the global one
// is refused. A copy that is already running shares the mark. Elsewhere
// nothing: no installer there asks.
RunningMarkScope MarkRunning(const char* name = kRunningMarkName);

}  // namespace jibeloom
