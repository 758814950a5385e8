// The toolkit's side of the main window's desktop services.
#include "toepassing/vensters/vensterDiensten.h"

#include <algorithm>

#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "desktop/h/desktopKlembord.h"
#include "desktop/h/desktopVragen.h"

namespace {
VensterDiensten* geinstalleerd = nullptr;

// Makes the shown choice dialog's list as high as its entries (at most the
// screen's height): the dialog grows and stays centred. False while the
// list's rows have no height yet (the list is not laid out on the screen).
bool toonAlleKeuzes(wxDialog& dialoog) {
    wxListBox* lijst = nullptr;
    for (wxWindow* kind : dialoog.GetChildren())
        if (!lijst) lijst = dynamic_cast<wxListBox*>(kind);
    if (!lijst || lijst->GetCount() == 0) return true;
    const int perPagina = lijst->GetCountPerPage();
    if (perPagina <= 0) return false;
    const int aantal = static_cast<int>(lijst->GetCount());
    const int hoogte = lijst->GetClientSize().y;
    // A row's height, rounded up; half a row to spare.
    const int rij = (hoogte + perPagina - 1) / perPagina;
    const int nodig = aantal * rij + rij / 2;
    if (nodig <= hoogte) return true;
    const int scherm = wxDisplay(&dialoog).GetClientArea().height;
    const int ruimte = scherm - (dialoog.GetSize().y - hoogte);
    const int nieuw = std::min(nodig, ruimte);
    if (nieuw <= hoogte) return true;
    lijst->SetMinClientSize(wxSize(lijst->GetClientSize().x, nieuw));
    if (dialoog.GetSizer()) dialoog.GetSizer()->SetSizeHints(&dialoog);
    dialoog.Fit();
    dialoog.Centre();
    const int gekozen = lijst->GetSelection();
    if (gekozen != wxNOT_FOUND) lijst->EnsureVisible(gekozen);
    return true;
}
}  // namespace

VensterDiensten& VensterDiensten::huidige() {
    static ToolkitVensterDiensten toolkit;
    return geinstalleerd ? *geinstalleerd : toolkit;
}

VensterDiensten* VensterDiensten::installeer(VensterDiensten* diensten) {
    VensterDiensten* vorige = &huidige();
    geinstalleerd = diensten;
    return vorige;
}

int ToolkitVensterDiensten::tekstInvoer(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                        const wxString& beginWaarde, wxString& antwoord) {
    wxTextEntryDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, beginWaarde,
                              wxOK | wxCANCEL, wxDefaultPosition);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    antwoord = dialoog.GetValue();
    return wxID_OK;
}

int ToolkitVensterDiensten::enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                        const wxArrayString& keuzes, wxString& gekozen) {
    wxSingleChoiceDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, keuzes,
                                 static_cast<void**>(nullptr), wxCHOICEDLG_STYLE,
                                 wxDefaultPosition);
    if (const int voorkeuze = gekozen.empty() ? wxNOT_FOUND : keuzes.Index(gekozen, true);
        voorkeuze != wxNOT_FOUND)
        dialoog.SetSelection(voorkeuze);
    // Once the list is on the screen (its rows have their height only then)
    // it grows to hold every entry, as far as the screen allows: a list
    // shorter than its entries opened scrolled to the preselected one, and
    // a click could land on the entry beside the one pointed at.
    bool klaar = false;
    dialoog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (!klaar && dialoog.IsShownOnScreen()) klaar = toonAlleKeuzes(dialoog);
    });
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = dialoog.GetStringSelection();
    return wxID_OK;
}

int ToolkitVensterDiensten::naarKlembord(const wxString& tekst) {
    return DesktopFunkties::kopieerTekstNaarKlipbord(tekst);
}

wxDragResult ToolkitVensterDiensten::sleepTekst(wxWindow* bron, const wxString& tekst) {
    wxTextDataObject data(tekst);
    wxDropSource bronObject(data, bron);
    return bronObject.DoDragDrop(wxDrag_CopyOnly);
}

bool ToolkitVensterDiensten::openInBrowser(const wxString& adres) { return wxLaunchDefaultBrowser(adres); }

int VensterDiensten::getalInvoer(wxWindow* ouder, const wxString& bericht, const wxString& prompt,
                                 const wxString& titel, long beginWaarde, long minimum, long maximum, long& getal) {
    wxNumberEntryDialog dialoog(ouder, bericht, prompt, titel, beginWaarde, minimum, maximum);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    getal = dialoog.GetValue();
    return wxID_OK;
}
