#include "desktop/h/wachtVenster.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "desktop/h/desktopApp.h"
#include "desktop/h/toolkitVlaggen.h"
#include "desktop/platform/afsluitSignalen.h"

WachtVenster::WachtVenster(const char* naam_) : naam(naam_) {}

WachtVenster::~WachtVenster() { klaar(); }

void WachtVenster::toon() {
    wxWindow* ouder = nullptr;
    if (auto* app = dynamic_cast<DesktopApp*>(wxTheApp)) ouder = app->geefHoofdVenster();
    if (!ouder && wxTheApp) ouder = wxTheApp->GetTopWindow();
    if (ouder && !ouder->IsShown()) ouder = nullptr;
    venster = std::make_unique<wxDialog>(ouder, wxID_ANY, titel(), wxDefaultPosition, wxDefaultSize,
                                         wxCAPTION | wxCLOSE_BOX, naam);
    auto* kolom = new wxBoxSizer(wxVERTICAL);
    kolom->Add(new wxStaticText(venster.get(), wxID_ANY, tekst()), 0, wxALL, 12);
    balk = new wxGauge(venster.get(), wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                       wxGA_HORIZONTAL | wxGA_SMOOTH);
    kolom->Add(balk, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    // Escape and the close box stop the wait as the button does.
    kolom->Add(new wxButton(venster.get(), wxID_CANCEL, _("Stop waiting")), 0,
               wxALL | wxALIGN_RIGHT, 12);
    venster->SetSizerAndFit(kolom);
    venster->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { gestopt = true; }, wxID_CANCEL);
    venster->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { gestopt = true; });
    venster->CentreOnParent();
    venster->Show();
    venster->Raise();
    // Only this window takes input while the program waits: a command
    // started meanwhile would run in the middle of the one that waits.
    uitgeschakeld = std::make_unique<wxWindowDisabler>(venster.get());
}

bool WachtVenster::wachtNog() {
    if (!venster) {
        gestopt = false;
        // A signal not yet dispatched when the wait began is counted in the
        // event loop below: it stops this wait. One the program has already
        // taken (its close runs this wait) does not.
        signalenBijBegin = SorvekPlatform::AfsluitSignalen::aantal();
        toon();
    }
    const long long nu = wxGetLocalTimeMillis().GetValue();
    if (nu - laatstePuls >= 100) {
        balk->Pulse();
        laatstePuls = nu;
    }
    if (wxTheApp) wxTheApp->Yield(true);
    if (SorvekPlatform::AfsluitSignalen::aantal() != signalenBijBegin) gestopt = true;
    return !gestopt;
}

void WachtVenster::klaar() {
    uitgeschakeld.reset();
    if (venster) {
        venster->Hide();
        venster.reset();
    }
    balk = nullptr;
}
