#pragma once
// Windows: the program is a window program, so it has no console of its own.
// Started from a console (cmd, PowerShell), it writes its command line's
// output and errors to that console; started with its output going to a file
// or a pipe, it keeps writing there. Elsewhere this does nothing.

namespace jibeloom {

void UseParentConsole();

}  // namespace jibeloom
