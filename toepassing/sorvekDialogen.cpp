#include "toepassing/sorvekDialogen.h"

#include <algorithm>

#include <wx/choicdlg.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include "desktop/h/afsluitVerzoek.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/platform/vensterOpScherm.h"

const int SorvekDialogen::voortgangStijl = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE |
                                           wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                           wxPD_REMAINING_TIME;

namespace {

class ToolkitVoortgang : public Voortgang {
public:
    ToolkitVoortgang(wxWindow* ouder, const wxString& titel, const wxString& bericht, int maximum,
                     int stijl)
        : dialoog(titel, bericht, maximum, DesktopVragen::ouderVoor(ouder), stijl),
          afbreekbaar((stijl & wxPD_CAN_ABORT) != 0) {}
    bool werkBij(int waarde, const wxString& bericht) override {
        const bool verder = dialoog.Update(waarde, bericht);
        // A request to end the program stops a run that can be stopped, as
        // its Cancel does (the program then closes).
        return verder && !(afbreekbaar && AfsluitVerzoek::isBezig());
    }
    bool zonderAfbreken(const wxString& bericht) override {
        if (dialoog.WasCancelled() || (afbreekbaar && AfsluitVerzoek::isBezig())) return false;
        afbreekbaar = false;
        // Cancel goes out of sight: the theme fades a disabled button out
        // over a fraction of a second, and with no event loop running after
        // this a disabled one would go on looking live.
        if (wxWindow* knop = dialoog.FindWindow(wxID_CANCEL)) {
            knop->Disable();
            knop->Hide();
        }
        dialoog.EnableCloseButton(false);
        // Painted before the caller goes on without the event loop; a click
        // that came before is still seen.
        return dialoog.Update(dialoog.GetValue(), bericht);
    }

private:
    wxProgressDialog dialoog;
    bool afbreekbaar;
};

class ToolkitDialogen : public SorvekDialogen {
public:
    int wachtwoordInvoer(wxWindow* ouder, const wxString& vraag, const wxString& titel,
                         wxString& antwoord) override {
        wxPasswordEntryDialog dialoog(DesktopVragen::ouderVoor(ouder), vraag, titel, wxEmptyString,
                                      wxOK | wxCANCEL | wxCENTRE);
        if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
        antwoord = dialoog.GetValue();
        return wxID_OK;
    }
    std::unique_ptr<Voortgang> voortgang(wxWindow* ouder, const wxString& titel,
                                         const wxString& bericht, int maximum,
                                         int stijl) override {
        return std::make_unique<ToolkitVoortgang>(ouder, titel, bericht, maximum, stijl);
    }
};

ToolkitDialogen toolkitDialogen;
SorvekDialogen* geinstalleerd = nullptr;

}  // namespace

SorvekDialogen& SorvekDialogen::huidige() {
    return geinstalleerd ? *geinstalleerd : toolkitDialogen;
}

SorvekDialogen* SorvekDialogen::installeer(SorvekDialogen* dialogen) {
    SorvekDialogen* vorige = &huidige();
    geinstalleerd = dialogen;
    return vorige;
}

void SorvekDialogen::toonElkeKeuze(wxDialog& dialoog) {
    wxListBox* lijst = nullptr;
    for (wxWindow* kind : dialoog.GetChildren())
        if ((lijst = dynamic_cast<wxListBox*>(kind))) break;
    if (!lijst) return;
    // GTK measures the rows once the list is shown: the first thing the
    // dialog's modal loop does.
    dialoog.CallAfter([&dialoog, lijst] {
        const int rijen = SorvekPlatform::lijstRijenHoogte(lijst);
        if (rijen <= 0) return;
        // The list's frame around its rows.
        const int rand = lijst->GetSize().y - lijst->GetClientSize().y;
        const int nummer = wxDisplay::GetFromWindow(&dialoog);
        const int scherm =
            wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea().height;
        const int hoogte = std::min(rijen + rand, scherm / 2);
        if (hoogte <= lijst->GetSize().y) return;
        lijst->SetMinSize(wxSize(lijst->GetSize().x, hoogte));
        if (dialoog.GetSizer()) dialoog.GetSizer()->SetSizeHints(&dialoog);
        dialoog.Centre();
    });
}

int SorvekDialogen::enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                const wxArrayString& keuzes, int& gekozen) {
    wxSingleChoiceDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, keuzes, nullptr,
                                 wxCHOICEDLG_STYLE);
    toonElkeKeuze(dialoog);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = dialoog.GetSelection();
    return wxID_OK;
}

int SorvekDialogen::meervoudigeKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                     const wxArrayString& keuzes, wxArrayInt& gekozen) {
    wxMultiChoiceDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, keuzes,
                                wxCHOICEDLG_STYLE);
    wxArrayInt alle;
    for (size_t i = 0; i < keuzes.size(); ++i) alle.Add(static_cast<int>(i));
    dialoog.SetSelections(alle);
    toonElkeKeuze(dialoog);
    if (dialoog.ShowModal() != wxID_OK) return wxID_CANCEL;
    gekozen = dialoog.GetSelections();
    return wxID_OK;
}
