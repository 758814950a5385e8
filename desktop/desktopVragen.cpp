#include "desktop/h/desktopVragen.h"

#include <wx/aboutdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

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
    wxAboutBox(info, ouder);
}

DesktopVragen* DesktopVragen::installeer(DesktopVragen* vragen) {
    DesktopVragen* vorige = &huidige();
    geinstalleerd() = vragen;
    return vorige;
}

int ToolkitVragen::berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                                  long stijl) {
    wxMessageDialog venster(ouder, tekst, titel, stijl);
    return toonBericht(venster);
}

int ToolkitVragen::toonBericht(wxMessageDialog& venster) {
    const int antwoord = venster.ShowModal();
    switch (antwoord) {
        case wxID_OK:
        case wxID_YES:
        case wxID_NO:
            return antwoord;
        default:
            return wxID_CANCEL;
    }
}

int ToolkitVragen::bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                                   const wxString& bestand, const wxString& jokerFilter,
                                   long stijl, wxString& gekozen) {
    wxFileDialog venster(ouder, titel, map, bestand, jokerFilter, stijl, wxDefaultPosition,
                         wxDefaultSize, wxFileDialogNameStr);
    if (venster.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = venster.GetPath();
    return wxID_OK;
}
