// First on the include path of every core target. Each Qt Gui header
// includes this one, so a Gui include fails to compile in the core even
// where Qt Core's include path would reach it.
#error "Qt Gui is the window's toolkit: it belongs in ui/, not in the core"
