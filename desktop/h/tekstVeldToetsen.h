// The standard editing keys of a text field. A window's own shortcuts
// (accelerators of a dialog, menu shortcuts of a frame) would otherwise be
// matched before a focused text field sees the key: Ctrl+V in a dialog's
// file field pasted into its grid. A window passes its char-hook events here
// first; while a text field has the focus, the keys below act on that field.
#pragma once

class wxKeyEvent;
class wxWindow;
class wxTextEntry;

namespace TekstVeldToetsen {

// The focused text field of the window that has the focus, if it is one:
// a text control, an editable combo box, a search field or the text part
// of a picker.
wxTextEntry* geefTekstVeld(wxWindow* focus);

// Handles a char-hook event. Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A act on the
// focused text field and are consumed (true): no shortcut of the window sees
// them. Ctrl+Z is the field's only when it keeps an undo of its own; in a
// field without one (GTK's entries keep none) it would do nothing, so it is
// left to the window (the main window's Undo). Every other key, Backspace,
// Delete, Home and End among them, is left to the field and the window
// (false): no window binds those to a command.
bool verwerk(wxKeyEvent& event);

}  // namespace TekstVeldToetsen
