// First on the include path of every target that the window's toolkit must
// not enter: the core, session/, front/ and cli/. Each Qt Widgets header
// includes this one, so a Widgets include fails to compile there even where
// Qt Core's include path would reach it.
#error "Qt Widgets is the window's toolkit: it belongs in ui/, not in the core, session/, front/ or cli/"
