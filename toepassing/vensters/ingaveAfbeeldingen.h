// The pictures of the account entry dialog, looked up by resource name:
// the check mark, the paste and apply buttons and the two arrows between
// the generator's length controls. They come from the desktop's icon theme
// through wxArtProvider; a theme without the icon gives a blank picture of
// the same size, so the controls keep their layout.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace ingaveafbeeldingen {

extern const char* const vinkje;          // check mark, 32 x 32
extern const char* const plakken;         // paste button, 32 x 32
extern const char* const toepassen;       // apply (submit) button, 32 x 32
extern const char* const pijlTerug;       // left arrow, 24 x 24
extern const char* const pijlVooruit;     // right arrow, 24 x 24

// The picture of that resource name; the null bitmap for any other name.
wxBitmap geefBitmap(const wxString& naam);

}  // namespace ingaveafbeeldingen
