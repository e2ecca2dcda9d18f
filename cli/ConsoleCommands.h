#pragma once
// The commands of the command line, run without a window: the voice list,
// the twelve taunts, setting taunts, playing a voice. Nothing here asks a
// question; each failure is told on the error stream in the window's words,
// and the result is one of the exit statuses of CommandLine.h.

#include <cstdio>
#include <optional>
#include <string>

#include "cli/CommandLine.h"

namespace jibeloom {

class CTauntApp;
class IFileClock;

// Runs commandLine's action (not the window) with `app`'s stored setting and
// game lookup, storing nothing. --play needs an application object for its
// event loop. --set waits by `fileClock` while another program writes the
// file, by the system's clock when none.
int RunConsoleCommand(const CCommandLine& commandLine, CTauntApp& app, std::FILE* out,
                      std::FILE* err, IFileClock* fileClock = nullptr);

// How long --play waits for the end of a voice whose header claims
// `durationSeconds`: that and half a minute more, at most the longest time a
// timer takes. A length that is negative or no number counts as none.
int PlayWatchdogMilliseconds(double durationSeconds);

// The game folder given on the command line, in its plain spelling
// (PlainGameFolder) and with a separator appended;
// nothing, after telling why on `err` (unless it is null), when it is no folder.
std::optional<std::string> GivenGameFolder(const std::string& given, std::FILE* err);

}  // namespace jibeloom
