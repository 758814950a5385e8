// Ending what GTK holds open when the program must close: a native dialog
// (a message box runs a loop of GTK's own, a file chooser answers through
// GTK's response) and a menu that is dropped down (a popup menu runs a loop
// of its own until it goes).
#pragma once

class wxDialog;

namespace SorvekPlatform {

// When the dialog's window is one of GTK's own dialogs (the toolkit's
// message box, its file chooser), answers it as the window manager's close
// box does (GTK's "delete event" response: the toolkit's Cancel) and gives
// true; false for any other window, which is left alone.
bool beantwoordAlsGesloten(wxDialog* dialoog);

// Takes down every menu of the program that is shown (a popup menu, a menu
// of the menu bar), as Escape does.
void sluitOpenMenus();

}  // namespace SorvekPlatform
