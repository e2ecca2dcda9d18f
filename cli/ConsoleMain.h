#pragma once
// What the two programs share at their start: the command-line program (the
// command a user types) and the window program both run the commands, and
// both tell a --game-folder that is no folder before any window exists.

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace jibeloom {

std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// The running program's application name, from its file name (the setting
// and the state folder are kept under it); needs the application object.
std::string RunningApplicationName();

// Runs a command (not the window), or tells what is wrong with the
// arguments, with an application object of Qt Core alone: no display, no
// window toolkit.
int RunConsole(int argc, char* argv[]);

// The folder of --game-folder, if given, in `folder`; false, after telling
// why on standard error, when it is no folder.
bool TakeGivenFolder(int argc, char* argv[], const CCommandLine& commandLine,
                     std::optional<std::string>& folder);

}  // namespace jibeloom
