/*
 * Builds a modal form with a name field and a description field and converts between those fields
 * and a CollectionRecord. The constructor creates the window and its controls; after that
 * zetVerzameling() can fill the fields and geefVerzameling() can read them. Both need an object
 * made by the full constructor, because the default one leaves the field pointers null.
 */
#include "toepassing/vensters/verzamelingIngaveDialoog.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/h/toolkitVlaggen.h"

wxIMPLEMENT_DYNAMIC_CLASS(VerzamelingIngaveDialoog, wxDialog);

// OK and Cancel end the modal loop through the toolkit's own handling.
wxBEGIN_EVENT_TABLE(VerzamelingIngaveDialoog, wxDialog)
wxEND_EVENT_TABLE()

VerzamelingIngaveDialoog::VerzamelingIngaveDialoog() : naam(nullptr), beschrijving(nullptr) {}

VerzamelingIngaveDialoog::VerzamelingIngaveDialoog(wxWindow* ouder, wxWindowID id, const wxString& titel,
                                                   const wxPoint& positie, const wxSize& grootte, long stijl)
    : naam(nullptr), beschrijving(nullptr) {
    wxDialog::Create(ouder, id, titel, positie, grootte, stijl, "dialog");
    CreateControls();
    // With the default size the contents decide how large the dialog becomes, so centring has to
    // wait until this fit is done.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void VerzamelingIngaveDialoog::CreateControls() {
    SetBackgroundColour(wxColour(255, 232, 31));
    // The font must be set before the controls and sizes below: children inherit it, and dialog
    // units are measured by it.
    SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // A horizontal dialog unit is a quarter of the average character width: at 8 pixels per
    // character, 3 units give 6 pixels and 5 units give 10.
    const int rand3 = wxDLG_UNIT(this, wxSize(3, 0)).x;
    const int rand5 = wxDLG_UNIT(this, wxSize(5, 0)).x;

    auto* dialoogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialoogSizer);
    // Cells fill row by row, so the order of the Add() calls puts each label to the left of its
    // field.
    auto* rooster = new wxFlexGridSizer(2, 2, 5, 5);
    dialoogSizer->Add(rooster, 1, wxEXPAND, 0);

    rooster->Add(new wxStaticText(this, wxID_STATIC, _("Collection name"), wxDefaultPosition, wxDefaultSize, 0,
                                  "staticText"),
                 0, wxALIGN_CENTER_VERTICAL, 0);
    naam = new wxTextCtrl(this, ID_NAAM, wxEmptyString, wxDefaultPosition, wxDLG_UNIT(this, wxSize(150, 12)), 0,
                          wxDefaultValidator, "text");
    rooster->Add(naam, 0, wxALL, rand5);

    rooster->Add(new wxStaticText(this, wxID_STATIC, _("Collection description"), wxDefaultPosition,
                                  wxDefaultSize, 0, "staticText"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, rand3);
    // wxEXPAND stretches this field from 100 units to the column's width, which the name field
    // sets at 150.
    beschrijving = new wxTextCtrl(this, ID_BESCHRIJVING, wxEmptyString, wxDefaultPosition,
                                  wxDLG_UNIT(this, wxSize(100, 107)), wxTE_MULTILINE, wxDefaultValidator, "text");
    rooster->Add(beschrijving, 0, wxEXPAND | wxALL, rand5);

    auto* knoppen = new wxStdDialogButtonSizer;
    knoppen->AddButton(
        new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"));
    knoppen->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button"));
    knoppen->Realize();
    dialoogSizer->Add(knoppen, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, rand3);
}

// Only the two texts are taken over; the record's tijdstip is not kept.
void VerzamelingIngaveDialoog::zetVerzameling(const CollectionRecord& verzameling) {
    naam->SetValue(verzameling.naam);
    beschrijving->SetValue(verzameling.beschrijving);
}

CollectionRecord VerzamelingIngaveDialoog::geefVerzameling() const {
    CollectionRecord verzameling(naam->GetValue(), beschrijving->GetValue());
    // Each call stamps the current time, so an edited collection comes back with a new tijdstip.
    verzameling.tijdstip = wxDateTime::Now();
    return verzameling;
}
