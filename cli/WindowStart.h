#pragma once
// The command a user types is the command-line program; a start without a
// command opens the window, which is a program of its own so that the
// commands never load the window's toolkit.
//
// Linux: the window program is <prefix>/lib/jibeloom/jibeloom for the
// program <prefix>/bin/jibeloom (the build tree is laid out the same), and
// takes this process's place, with the same arguments and standard streams.
// Windows: it is the .exe beside the .com of the same name, started on its
// own; this program returns at once, as a window program started from cmd does.

#include <filesystem>

namespace jibeloom {

// Where the window program of the running program is.
std::filesystem::path WindowProgram();

// Starts the window program with this run's arguments. Returns only on
// Windows once it started (kExitOk), or when it could not be started, after
// telling why: 127 when it is not there, 126 when it is there but would not
// start, as a shell tells a command it cannot run.
int StartWindow(int argc, char* argv[]);

}  // namespace jibeloom
