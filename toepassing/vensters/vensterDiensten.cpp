// The toolkit's side of the main window's desktop services.
#include "toepassing/vensters/vensterDiensten.h"

#include <wx/choicdlg.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "desktop/h/desktopKlembord.h"
#include "desktop/h/desktopVragen.h"
#include "toepassing/sorvekDialogen.h"

namespace {
VensterDiensten* geinstalleerd = nullptr;
}  // namespace

// The toolkit object is created on the first call and lives until the program ends, so a pointer
// to it from installeer() stays valid.
VensterDiensten& VensterDiensten::huidige() {
    static ToolkitVensterDiensten toolkit;
    return geinstalleerd ? *geinstalleerd : toolkit;
}

VensterDiensten* VensterDiensten::installeer(VensterDiensten* diensten) {
    // The old object must be fetched before the assignment. It is never null, so a caller can pass
    // it back later to restore the earlier state.
    VensterDiensten* vorige = &huidige();
    geinstalleerd = diensten;
    return vorige;
}

int ToolkitVensterDiensten::tekstInvoer(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                        const wxString& beginWaarde, wxString& antwoord) {
    wxTextEntryDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, beginWaarde,
                              wxOK | wxCANCEL, wxDefaultPosition);
    // OK on an empty field also gives wxID_OK, so a caller that needs a text must test antwoord
    // itself.
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    antwoord = dialoog.GetValue();
    return wxID_OK;
}

int ToolkitVensterDiensten::enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                        const wxArrayString& keuzes, wxString& gekozen) {
    wxSingleChoiceDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, keuzes,
                                 static_cast<void**>(nullptr), wxCHOICEDLG_STYLE,
                                 wxDefaultPosition);
    SorvekDialogen::toonElkeKeuze(dialoog);
    // gekozen is input here and output below. The match is case-sensitive: with the choices "A"
    // and "B", "B" gives index 1, while "b" gives wxNOT_FOUND and leaves the dialog's own
    // selection.
    if (const int voorkeuze = gekozen.empty() ? wxNOT_FOUND : keuzes.Index(gekozen, true);
        voorkeuze != wxNOT_FOUND)
        dialoog.SetSelection(voorkeuze);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = dialoog.GetStringSelection();
    return wxID_OK;
}

int ToolkitVensterDiensten::naarKlembord(const wxString& tekst) {
    return DesktopFunkties::kopieerTekstNaarKlipbord(tekst);
}

wxDragResult ToolkitVensterDiensten::sleepTekst(wxWindow* bron, const wxString& tekst) {
    wxTextDataObject data(tekst);
    // The source refers to data and does not own it. DoDragDrop() returns only when the drag is
    // over, so both objects can live on the stack.
    wxDropSource bronObject(data, bron);
    return bronObject.DoDragDrop(wxDrag_CopyOnly);
}

bool ToolkitVensterDiensten::openInBrowser(const wxString& adres) { return wxLaunchDefaultBrowser(adres); }

// This is defined in the base class, so an installed object that does not override it still opens
// a real modal dialog.
int VensterDiensten::getalInvoer(wxWindow* ouder, const wxString& bericht, const wxString& prompt,
                                 const wxString& titel, long beginWaarde, long minimum, long maximum, long& getal) {
    wxNumberEntryDialog dialoog(ouder, bericht, prompt, titel, beginWaarde, minimum, maximum);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    getal = dialoog.GetValue();
    return wxID_OK;
}
