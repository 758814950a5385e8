/*
 * Matches a name against a fixed table of art ids and sizes and asks the art provider for that
 * picture. A missing icon becomes a transparent square and one of another size is scaled, so the
 * layout can count on the tabled size. Nothing is cached here.
 */
#include "toepassing/vensters/ingaveAfbeeldingen.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>

namespace ingaveafbeeldingen {

// The paths serve only as lookup keys; no file is opened through them. The header's extern
// declarations give these constants external linkage, which a const at namespace level otherwise
// lacks.
const char* const vinkje = "../../../../grafisch/ikonen/32x32/icons8-checkmark.png";
const char* const plakken = "../../../../grafisch/ikonen/32x32/icons8-paste.png";
const char* const toepassen = "../../../../grafisch/ikonen/32x32/icons8-submit_for_approval.png";
const char* const pijlTerug = "../../../../grafisch/ikonen/24x24/icons8-back_arrow24.png";
const char* const pijlVooruit = "../../../../grafisch/ikonen/24x24/icons8-forward_button24.png";

namespace {

struct Afbeelding {
    const char* const* naam;
    const char* artId;
    int maat;
};

const Afbeelding afbeeldingen[] = {
    {&vinkje, wxART_TICK_MARK, 32},
    {&plakken, wxART_PASTE, 32},
    {&toepassen, wxART_GO_UP, 32},
    {&pijlTerug, wxART_GO_BACK, 24},
    {&pijlVooruit, wxART_GO_FORWARD, 24},
};

wxBitmap leegBeeld(int maat) {
    wxImage beeld(maat, maat);
    // InitAlpha must come first, because SetAlpha needs an alpha channel; it starts out opaque,
    // hence the loop.
    beeld.InitAlpha();
    for (int y = 0; y < maat; ++y)
        for (int x = 0; x < maat; ++x) beeld.SetAlpha(x, y, 0);
    return wxBitmap(beeld);
}

}  // namespace

wxBitmap geefBitmap(const wxString& naam) {
    for (const Afbeelding& a : afbeeldingen) {
        if (naam != *a.naam) continue;
        const wxSize maat(a.maat, a.maat);
        wxBitmap bitmap;
        {
            wxLogNull stil;  // a theme without the icon is not worth a message
            bitmap = wxArtProvider::GetBitmap(a.artId, wxART_OTHER, maat);
        }
        if (!bitmap.IsOk()) return leegBeeld(a.maat);
        // The provider may return another size than the one requested.
        if (bitmap.GetSize() != maat) {
            wxImage beeld = bitmap.ConvertToImage();
            beeld.Rescale(maat.x, maat.y, wxIMAGE_QUALITY_HIGH);
            bitmap = wxBitmap(beeld);
        }
        return bitmap;
    }
    return wxNullBitmap;
}

}  // namespace ingaveafbeeldingen
