// The modal password entries of the main window (the unlock dialog and the
// two first-use dialogs). The application's prompt interface (DesktopVragen)
// covers message boxes and file dialogs; this small interface adds the
// password entry in the same way, so tests drive the unlock flows with
// scripted answers.
#pragma once

#include <wx/string.h>

class wxWindow;

class WachtwoordVragen {
public:
    enum Soort {
        wachtwoordDialoog,  // wxPasswordEntryDialog
        tekstDialoog,       // wxTextEntryDialog with password input
    };

    virtual ~WachtwoordVragen() = default;

    // Shows the entry (style OK, Cancel, centred; empty start value). True
    // after OK, with the entered text in `wachtwoord`; false otherwise, and
    // `wachtwoord` is left alone.
    virtual bool vraagWachtwoord(wxWindow* ouder, const wxString& vraag, const wxString& titel, Soort soort,
                                 wxString& wachtwoord) = 0;

    // The object in use; the toolkit's dialogs unless another was installed.
    static WachtwoordVragen& huidige();
    // Installs `vragen` (not owned; null restores the toolkit's dialogs) and
    // returns the object that was in use.
    static WachtwoordVragen* installeer(WachtwoordVragen* vragen);
};

// The toolkit's dialogs. The entered text is overwritten in the dialog's
// control before the dialog is destroyed.
class ToolkitWachtwoordVragen : public WachtwoordVragen {
public:
    bool vraagWachtwoord(wxWindow* ouder, const wxString& vraag, const wxString& titel, Soort soort,
                         wxString& wachtwoord) override;
};
