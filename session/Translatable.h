#pragma once
// Marks a text of ours for translation where Qt is not at hand: it stands for
// the text itself, and lupdate reads it as QT_TRANSLATE_NOOP (the
// update_translations target tells it so). The window and the command line
// translate the text in `context` when they show it.

#define JIBELOOM_TRANSLATABLE(context, text) text
