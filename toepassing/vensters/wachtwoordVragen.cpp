/*
 * Asks for a password in a modal dialog, through an object that can be replaced. Callers go
 * through huidige(), which gives the installed object or else a static toolkit one; installeer()
 * swaps the shared pointer and hands back the previous object.
 */
#include "toepassing/vensters/wachtwoordVragen.h"

#include <memory>

#include <wx/textdlg.h>

#include "desktop/h/desktopVragen.h"
#include "desktop/support/geheim.h"

namespace {
WachtwoordVragen*& geinstalleerd() {
    static WachtwoordVragen* vragen = nullptr;
    return vragen;
}
}  // namespace

WachtwoordVragen& WachtwoordVragen::huidige() {
    static ToolkitWachtwoordVragen toolkit;
    WachtwoordVragen* vragen = geinstalleerd();
    return vragen ? *vragen : toolkit;
}

WachtwoordVragen* WachtwoordVragen::installeer(WachtwoordVragen* vragen) {
    WachtwoordVragen* vorige = &huidige();
    geinstalleerd() = vragen;
    return vorige;
}

bool ToolkitWachtwoordVragen::vraagWachtwoord(wxWindow* ouder, const wxString& vraag, const wxString& titel,
                                              Soort soort, wxString& wachtwoord) {
    const long stijl = wxOK | wxCANCEL | wxCENTRE;
    ouder = DesktopVragen::ouderVoor(ouder);
    // wxPasswordEntryDialog hides the input by itself, whereas the plain text entry needs
    // wxTE_PASSWORD for that.
    std::unique_ptr<wxTextEntryDialog> dialoog(
        soort == wachtwoordDialoog ? new wxPasswordEntryDialog(ouder, vraag, titel, wxEmptyString, stijl)
                                   : new wxTextEntryDialog(ouder, vraag, titel, wxEmptyString, stijl | wxTE_PASSWORD));
    const bool ok = dialoog->ShowModal() == wxID_OK;
    // The text is read after Cancel too, because its length sets how many characters are
    // overwritten below.
    wxString ingevuld = dialoog->GetValue();
    if (ok) wachtwoord = ingevuld;
    // Leave no copy of the password in the control or the dialog.
    dialoog->SetValue(wxString('*', ingevuld.length()));
    dialoog->SetValue(wxEmptyString);
    Geheim::wisTekst(ingevuld);
    return ok;
}
