// The main window's pictures, looked up by resource name. Pictures for which
// the GTK icon theme has a fitting icon come from wxArtProvider; the others
// are our own small PNG files embedded in the program
// (sorvekAfbeeldingenData.cpp, made by scripts/maak_afbeeldingen.py).
#pragma once

#include <cstddef>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

namespace sorvekafbeeldingen {

// One embedded picture: the complete bytes of a PNG file.
struct EigenAfbeelding {
    const char* naam;
    const unsigned char* data;
    size_t lengte;
};

extern const EigenAfbeelding eigenAfbeeldingen[];
extern const size_t aantalEigenAfbeeldingen;

// Resource name of the product icon (frame icon and web-site button).
extern const char* const productIkoon;

// The picture of that resource name, or the null bitmap for an unknown name
// or data that does not decode.
wxBitmap geefBitmap(const wxString& naam);
// The frame icon for the product icon's name; the null icon for any other.
wxIcon geefIkoon(const wxString& naam);

}  // namespace sorvekafbeeldingen
