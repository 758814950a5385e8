// A toolkit assertion fails the running test instead of opening a blocking
// message box (shared with the dialog tests).
#include "../dialogs_gui/toolkit_asserts.cpp"
