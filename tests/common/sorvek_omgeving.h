// Shared by the tests of the password store and of the main window: the
// tests' master password and the user configuration as the application
// reads it. Hold the Sorvek object itself in an AppHouder (app_houder.h).
#pragma once

#include <wx/string.h>

namespace sorvektest {

// The master password of the tests and its bcrypt hash (made once).
extern const char* const meesterWachtwoord;
const wxString& meesterHash();

// Writes a key into the user configuration before an application object
// reads it; reads one back (empty when missing).
void schrijfConfiguratie(const wxString& sleutel, const wxString& waarde);
wxString leesConfiguratie(const wxString& sleutel);

}  // namespace sorvektest
