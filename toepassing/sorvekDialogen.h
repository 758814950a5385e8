// The store's own modal dialogs beyond the message boxes and file dialogs of
// DesktopVragen: the masked password entry and the progress dialog. The
// program uses the toolkit's dialogs; tests install scripted ones.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// One open progress dialog; it closes when the object dies.
class Voortgang {
public:
    virtual ~Voortgang() = default;
    // Moves the bar to `waarde`; an empty message keeps the shown one.
    // False when the user aborted (never for a dialog without Cancel).
    virtual bool werkBij(int waarde, const wxString& bericht) = 0;
    // From here on the run cannot be stopped: Cancel is taken out of sight
    // (the window manager is asked to drop the close box too) and `bericht`
    // shown. False when the user aborted before.
    // A dialog without Cancel has nothing to take away.
    virtual bool zonderAfbreken(const wxString& bericht) { return true; }
};

class SorvekDialogen {
public:
    virtual ~SorvekDialogen() = default;

    // A modal password-entry dialog (masked input, OK and Cancel, centred).
    // wxID_OK with the entered text in `antwoord`, otherwise wxID_CANCEL.
    virtual int wachtwoordInvoer(wxWindow* ouder, const wxString& vraag, const wxString& titel,
                                 wxString& antwoord) = 0;

    // Opens a progress dialog over 0 ... maximum; `stijl` takes the toolkit's
    // progress-dialog flags (wxPD_*).
    virtual std::unique_ptr<Voortgang> voortgang(wxWindow* ouder, const wxString& titel,
                                                 const wxString& bericht, int maximum,
                                                 int stijl) = 0;
    // The style of the long runs over many accounts (exports, imports, the
    // master-password change): application-modal, with Cancel, the elapsed,
    // estimated and remaining time, hidden at the end.
    static const int voortgangStijl;

    // Choice dialogs of the exports (the toolkit's, style wxCHOICEDLG_STYLE,
    // unless overridden). wxID_OK with the chosen index in `gekozen`,
    // otherwise wxID_CANCEL.
    virtual int enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                            const wxArrayString& keuzes, int& gekozen);
    // Every choice ticked at first; wxID_OK with the ticked indices in
    // ascending order in `gekozen`, otherwise wxID_CANCEL.
    virtual int meervoudigeKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                 const wxArrayString& keuzes, wxArrayInt& gekozen);

    // Makes the list of a toolkit choice dialog (single or multiple) as tall
    // as all its entries, up to half the screen (more entries scroll): the
    // toolkit reckoned its rows shorter than GTK draws them, and the last
    // entry was cut. Call before showing the dialog.
    static void toonElkeKeuze(wxDialog& dialoog);

    // The object in use; the toolkit's dialogs unless another was installed.
    static SorvekDialogen& huidige();
    // Installs `dialogen` (not owned; null restores the toolkit's dialogs)
    // and returns the object that was in use.
    static SorvekDialogen* installeer(SorvekDialogen* dialogen);
};
