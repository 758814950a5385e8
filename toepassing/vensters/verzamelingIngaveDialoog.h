// The small modal dialog in which the user names and describes one
// collection. It checks nothing: whatever is typed goes back to the caller,
// and the store decides whether it can be stored.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

#include "toepassing/collectionRecord.h"

class wxTextCtrl;

class VerzamelingIngaveDialoog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(VerzamelingIngaveDialoog);
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_VERZAMELINGINGAVEDIALOOG = 10078, ID_NAAM = 10080, ID_BESCHRIJVING = 10082 };

    // The object without its window (the toolkit's dynamic creation).
    VerzamelingIngaveDialoog();
    VerzamelingIngaveDialoog(wxWindow* ouder, wxWindowID id = ID_VERZAMELINGINGAVEDIALOOG,
                             const wxString& titel = wxGetTranslation("Collection name and description"),
                             const wxPoint& positie = wxDefaultPosition, const wxSize& grootte = wxDefaultSize,
                             long stijl = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP);

    // Shows the record's name and description.
    void zetVerzameling(const CollectionRecord& verzameling);
    // A new record of the two fields as they stand, made now; nothing is
    // trimmed or checked.
    CollectionRecord geefVerzameling() const;

private:
    void CreateControls();

    wxTextCtrl* naam;
    wxTextCtrl* beschrijving;
};
