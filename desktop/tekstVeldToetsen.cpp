#include "desktop/h/tekstVeldToetsen.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

namespace TekstVeldToetsen {

wxTextEntry* geefTekstVeld(wxWindow* focus) {
    if (!focus) return nullptr;
    if (auto* tekst = dynamic_cast<wxTextCtrl*>(focus)) return tekst;
    // A read-only combo box is a choice, not a text field.
    if (auto* combo = dynamic_cast<wxComboBox*>(focus))
        return combo->HasFlag(wxCB_READONLY) ? nullptr : combo;
    // Search fields and the like: the focus may sit on the control itself
    // or on the native entry inside it, which the toolkit maps back to its
    // window.
    return dynamic_cast<wxTextEntry*>(focus);
}

bool verwerk(wxKeyEvent& event) {
    wxTextEntry* veld = geefTekstVeld(wxWindow::FindFocus());
    if (!veld) return false;
    const int toets = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (toets) {
            case 'C': veld->Copy(); return true;
            case 'X': veld->Cut(); return true;
            case 'V': veld->Paste(); return true;
            case 'A': veld->SelectAll(); return true;
            case 'Z':
                // Only a field that keeps an undo of its own takes the key;
                // from any other (GTK's entries keep none) it reaches the
                // window's shortcut, as every other key does.
                if (!veld->CanUndo()) return false;
                veld->Undo();
                return true;
            default: break;
        }
    }
    return false;
}

}  // namespace TekstVeldToetsen
