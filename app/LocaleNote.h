#pragma once
// Newer Qt (6.8; 6.4 did not) switches a process whose locale is not UTF-8,
// such as the C locale of an environment without LANG, to a UTF-8 one when
// its application object is made, and says so in four lines on standard
// error. The switch is right; the note would precede every command's output
// and error.

namespace jibeloom {

// Keeps that one note of Qt's quiet, for the rest of the run; every other
// message goes on to the handler installed before (Qt's own by default),
// Qt's warning that it found no UTF-8 locale at all among them. Call it
// before the first application object is made.
void SilenceUtf8LocaleSwitchNote();

}  // namespace jibeloom
