// An export file: UTF-8 text written all or nothing, readable by the user
// only, through PrivaatBestandSchrijver. Every failure is reported once, as
// an error naming the file and the system's reason.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include "desktop/platform/privaatBestandSchrijver.h"

class ExportBestand {
public:
    explicit ExportBestand(const wxFileName& bestand);

    // False after a reported error ("Could not open file [name] for writing.").
    bool open();
    // False after a reported error; the file is then dropped.
    bool schrijf(const wxString& tekst);
    // The file takes the target's name; false after a reported error.
    bool voltooi();
    // Leaves nothing behind; an existing target stays as it was.
    void verwerp() { schrijver.verwerp(); }

private:
    void meldSchrijfFout();

    wxFileName bestand;
    PrivaatBestandSchrijver schrijver;
};
