// Dialog in which the user picks the interface language from the offered
// ones, each shown with its translated name and flag. It only reports the
// chosen toolkit language id; the caller applies it.
#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/imaglist.h>

class wxListCtrl;
class wxListEvent;
class wxUpdateUIEvent;

WX_DECLARE_STRING_HASH_MAP(int, TaalNaamNaarId);

class TaalKeuzeDialoog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(TaalKeuzeDialoog);
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_PANEEL = 10001, ID_TAALLIJST = 10002 };

    // Builds the object without its window (for the toolkit's dynamic creation).
    TaalKeuzeDialoog();
    TaalKeuzeDialoog(wxWindow* ouder, const wxArrayInt& talen, wxWindowID id,
                     const wxString& titel, const wxPoint& positie, const wxSize& grootte,
                     long stijl);
    ~TaalKeuzeDialoog() override;

    // The chosen toolkit language id; wxLANGUAGE_UNKNOWN (1) while none is chosen.
    int geefGekozenTaal() const { return gekozen; }

    // Name and flag index of a toolkit language id; an unknown id gives an
    // empty name and an index past the last flag (no picture).
    static wxString geefTaalNaam(int taal);
    static int geefVlagIndex(int taal);

    void OnTaalLijstSelected(wxListEvent& event);
    void OnTaalLijstItemActivated(wxListEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);

private:
    void CreateControls();
    void vulTaalLijst();
    void kies(long rij);

    wxListCtrl* lijst;
    wxImageList afbeeldingen;
    TaalNaamNaarId naamNaarId;
    int gekozen;
    wxArrayInt aangeboden;
};
