/*
 * Shows a text in a read-only dialog and keeps a list of the open viewers, so that one call can
 * empty and close them together. The full constructor builds the controls, fills in the text and
 * then registers the object; the destructor takes it off the list again. sluitAlle() walks that
 * shared list and has each viewer clear its text before it closes.
 */
#include "toepassing/vensters/toonKommentaarDialoog.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "desktop/h/toolkitVlaggen.h"

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(ToonKommentaarDialoog, wxDialog);

wxBEGIN_EVENT_TABLE(ToonKommentaarDialoog, wxDialog)
wxEND_EVENT_TABLE()

namespace {
// Every viewer that has a window, so a lock can reach them all. GUI thread only.
std::vector<ToonKommentaarDialoog*>& openViewers() {
    static std::vector<ToonKommentaarDialoog*> viewers;
    return viewers;
}
}  // namespace

// Without a window tekst stays null and the object is not registered, so sluitAlle() does not
// reach it.
ToonKommentaarDialoog::ToonKommentaarDialoog() : tekst(nullptr) {}

ToonKommentaarDialoog::ToonKommentaarDialoog(wxWindow* ouder, const wxString& kommentaar, wxWindowID id,
                                             const wxString& titel, const wxPoint& positie,
                                             const wxSize& grootte, long stijl)
    : tekst(nullptr) {
    // Command events from the controls stop at the dialog and do not travel on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog");
    CreateControls();
    // This fits the dialog to its contents and makes that the minimum size, so it must come before
    // centring.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    tekst->SetValue(kommentaar);
    openViewers().push_back(this);
}

ToonKommentaarDialoog::~ToonKommentaarDialoog() {
    auto& viewers = openViewers();
    // For an object that was never registered, remove gives end() and nothing is erased.
    viewers.erase(std::remove(viewers.begin(), viewers.end(), this), viewers.end());
}

void ToonKommentaarDialoog::CreateControls() {
    auto* dialoogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialoogSizer);
    auto* paneel = new wxPanel(this, ID_PANEEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    paneel->SetBackgroundColour(wxColour(255, 232, 31));
    dialoogSizer->Add(paneel, 1, wxEXPAND, 0);

    auto* paneelSizer = new wxBoxSizer(wxVERTICAL);
    paneel->SetSizer(paneelSizer);
    tekst = new wxTextCtrl(paneel, ID_TEKST, wxEmptyString, wxDefaultPosition,
                           wxDLG_UNIT(paneel, wxSize(300, 200)), wxTE_MULTILINE | wxTE_READONLY,
                           wxDefaultValidator, "text");
    paneelSizer->Add(tekst, 1, wxEXPAND | wxALL, wxDLG_UNIT(paneel, wxSize(3, 0)).x);

    auto* knoppen = new wxStdDialogButtonSizer;
    knoppen->AddButton(new wxButton(paneel, wxID_OK, _("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button"));
    // Realize() arranges the buttons in the platform's order, so it has to follow the last
    // AddButton().
    knoppen->Realize();
    paneelSizer->Add(knoppen, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, wxDLG_UNIT(paneel, wxSize(3, 0)).x);
}

void ToonKommentaarDialoog::sluitBijVergrendelen() {
    // The text goes first, because a viewer that is merely hidden lives on and stays registered.
    // EndModal() is valid only while ShowModal() runs, hence the two ways of closing.
    if (tekst) tekst->Clear();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void ToonKommentaarDialoog::sluitAlle() {
    // A copy: closing never destroys a viewer, but stay safe if it did.
    const std::vector<ToonKommentaarDialoog*> viewers = openViewers();
    for (ToonKommentaarDialoog* viewer : viewers) viewer->sluitBijVergrendelen();
}
