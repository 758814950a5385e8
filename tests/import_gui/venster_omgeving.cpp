// The main window's test surroundings are shared with the window tests.
#include "../window_gui/venster_omgeving.cpp"
