// First on the include path of every core target. Each Qt Widgets header
// includes this one, so a Widgets include fails to compile in the core even
// where Qt Core's include path would reach it.
#error "Qt Widgets is the window's toolkit: it belongs in ui/, not in the core"
