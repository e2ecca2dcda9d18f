// First on the include path of every target that the window's toolkit must
// not enter: the core, session/, front/ and cli/. Each Qt Gui header
// includes this one, so a Gui include fails to compile there even where
// Qt Core's include path would reach it.
#error "Qt Gui is the window's toolkit: it belongs in ui/, not in the core, session/, front/ or cli/"
