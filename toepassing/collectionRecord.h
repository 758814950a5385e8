// One collection of accounts: its name, its description and the moment the
// record was made (not stored).
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class CollectionRecord {
public:
    CollectionRecord(const wxString& naam_, const wxString& beschrijving_)
        : naam(naam_), beschrijving(beschrijving_), tijdstip(wxDateTime::Today()) {}

    wxString naam;
    wxString beschrijving;
    wxDateTime tijdstip;
};
