#pragma once
// What the window tells a screen reader beyond its controls' names and roles:
// the text interfaces of its line edits, and announcements of what happened
// (a save, a voice playing, a slot set) that no focus change would speak.

class QString;
class QWidget;

namespace jibeloom {

// Installs the program's accessibility additions once per process; later
// calls do nothing. The main window calls it before it builds its controls.
void InstallAccessibility();

// Tells a screen reader `text` as news about `context`'s window, without
// moving the focus: a notification of the window's appears with `text` as its
// name (a screen reader speaks one when it appears, as it does a desktop's
// notifications). Sighted users see the same text elsewhere (the status line).
void Announce(QWidget* context, const QString& text);

}  // namespace jibeloom
