/*
 * Puts up about, message and file dialogs through one replaceable object. Callers get it from
 * huidige(), which gives the installed DesktopVragen or else a built-in one that shows wxWidgets
 * dialogs. The parent passed in is first exchanged for the innermost open modal dialog, so a new
 * box does not end up behind the one the user is in.
 */
#include "desktop/h/desktopVragen.h"

#include <wx/aboutdlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace {
DesktopVragen*& geinstalleerd() {
    static DesktopVragen* vragen = nullptr;
    return vragen;
}
}  // namespace

DesktopVragen& DesktopVragen::huidige() {
    static ToolkitVragen toolkit;
    DesktopVragen* vragen = geinstalleerd();
    return vragen ? *vragen : toolkit;
}

void DesktopVragen::overVenster(wxWindow* ouder, const wxAboutDialogInfo& info) {
    wxAboutBox(info, ouderVoor(ouder));
}

// Passing null brings the built-in toolkit object back. The result is not null even on the first
// call, because huidige() is asked before the pointer changes; handing it back here later restores
// the earlier state. Only the pointer is kept, so the object must outlive its installation.
DesktopVragen* DesktopVragen::installeer(DesktopVragen* vragen) {
    DesktopVragen* vorige = &huidige();
    geinstalleerd() = vragen;
    return vorige;
}

wxWindow* DesktopVragen::ouderVoor(wxWindow* ouder) {
    // A dialog opened inside another's modal loop is made after it, so the
    // last modal one in the list of top-level windows is the innermost.
    for (wxWindowList::compatibility_iterator i = wxTopLevelWindows.GetLast(); i;
         i = i->GetPrevious()) {
        auto* dialoog = dynamic_cast<wxDialog*>(i->GetData());
        if (dialoog && dialoog->IsModal() && dialoog->IsShown()) return dialoog;
    }
    return ouder;
}

// Without this flag a box over a stay-on-top parent could open underneath it.
long DesktopVragen::boxStijl(const wxWindow* ouder, long stijl) {
    if (ouder && ouder->HasFlag(wxSTAY_ON_TOP)) stijl |= wxSTAY_ON_TOP;
    return stijl;
}

int ToolkitVragen::berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                                  long stijl) {
    ouder = ouderVoor(ouder);
    wxMessageDialog venster(ouder, tekst, titel, boxStijl(ouder, stijl));
    return toonBericht(venster);
}

int ToolkitVragen::toonBericht(wxMessageDialog& venster) {
    const int antwoord = venster.ShowModal();
    switch (antwoord) {
        case wxID_OK:
        case wxID_YES:
        case wxID_NO:
            return antwoord;
        // Closing the box or any other button counts as cancel, so callers have three answers
        // besides it to test for.
        default:
            return wxID_CANCEL;
    }
}

int ToolkitVragen::bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                                   const wxString& bestand, const wxString& jokerFilter,
                                   long stijl, wxString& gekozen) {
    wxFileDialog venster(ouderVoor(ouder), titel, map, bestand, jokerFilter, stijl,
                         wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    // On cancel `gekozen` keeps what the caller had in it.
    if (venster.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = venster.GetPath();
    return wxID_OK;
}
