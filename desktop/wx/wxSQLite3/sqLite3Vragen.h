// Questions of the database layer whose buttons carry their own labels.
// They go through the program's one question interface (DesktopVragen), so
// tests answer them from a script; the toolkit's own dialog shows the labels.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace SQLite3Vragen {

// A message box as DesktopVragen::berichtVenster (same style flags and
// results) whose Yes, No and Cancel buttons read ja, nee and annuleer; an
// empty label keeps the toolkit's own.
int vraagMetLabels(wxWindow* ouder, const wxString& tekst, const wxString& titel, long stijl,
                   const wxString& ja, const wxString& nee, const wxString& annuleer);

}  // namespace SQLite3Vragen
