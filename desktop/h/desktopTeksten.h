// Text constants shared by every part of the program when it composes
// messages, and the vendor name under which the settings are kept.
#pragma once

#include <wx/string.h>

namespace DesktopTeksten {

inline const wxString spatie = wxS(" ");
inline const wxString tab = wxS("\t");
inline const wxString nieuweRegel = wxS("\n");
// Vendor name handed to the toolkit (configuration location, app identity).
inline const wxString leverancier = wxS("Velmora");

}  // namespace DesktopTeksten
