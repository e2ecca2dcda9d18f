#pragma once
// The command line's standard streams as each system hands them over.

namespace jibeloom {

// Whether the write that has just failed with errno `error` failed because
// the reader closed its end of a pipe (`jibeloom --list | head -1`). Linux
// ends the program with SIGPIPE there first, unless it is ignored; Windows
// only fails the write.
bool IsClosedPipe(int error);

// Windows: a console that the program writes to takes its UTF-8, as cmd and
// PowerShell show it, until the program ends; its own code page comes back
// then. Elsewhere nothing.
void UseUtf8Console();

}  // namespace jibeloom
