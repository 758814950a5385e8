// Picture lookup by resource name for the main window.
#include "toepassing/vensters/sorvekAfbeeldingen.h"

#include <cstring>
#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace sorvekafbeeldingen {

// The same text stands in the table below, in an entry without an art id. The two have to stay
// equal: geefIkoon accepts only this name and then asks geefBitmap for it, which would return the
// null bitmap if no entry matched.
const char* const productIkoon = "../ikoon/Sorvek_zeerklein.png";

namespace {

// Pasted in front of a file name by the joining of adjacent string literals. The result is used
// here as a lookup key and is not opened as a path, so a change to it breaks the match with
// callers and with the embedded pictures.
#define IKONEN32 "../../../../grafisch/ikonen/32x32/"
#define IKONEN24 "../../../../grafisch/ikonen/24x24/"

// Every picture the window knows, in lookup order, with its size. A picture
// with an art id is the icon theme's picture for that command; the others are
// embedded (sorvekAfbeeldingenData.cpp).
struct Afbeelding {
    // Compared in full and by case. For an entry without an art id the same text is looked up
    // among the embedded pictures too.
    const char* naam;
    const char* artId;  // nullptr: our own embedded picture
    // Size asked of the icon theme and enforced on its answer. An embedded picture keeps the size
    // it decodes to, whatever stands here.
    int breedte;
    int hoogte;
};

const Afbeelding afbeeldingen[] = {
    {IKONEN32 "icons8-man_reading_a_book.png", nullptr, 32, 32},
    {IKONEN32 "icons8-hand_with_pen.png", nullptr, 32, 32},
    {IKONEN32 "icons8-eye.png", nullptr, 32, 32},
    {IKONEN32 "icons8-comments.png", nullptr, 32, 32},
    {IKONEN32 "icons8-safari32.png", nullptr, 32, 32},
    {IKONEN32 "icons8-new.png", wxART_PLUS, 32, 32},
    {IKONEN32 "icons8-edit_row.png", wxART_EDIT, 32, 32},
    {IKONEN32 "icons8-replicate_rows32.png", wxART_COPY, 32, 32},
    {IKONEN32 "icons8-forward_button.png", wxART_GO_FORWARD, 32, 32},
    {IKONEN32 "icons8-remove32.png", wxART_DELETE, 32, 32},
    {IKONEN32 "icons8-available_updates.png", wxART_REFRESH, 32, 32},
    {"../ikoon/Sorvek_zeerklein.png", nullptr, 32, 34},
    {IKONEN32 "icons8-shutdown.png", wxART_QUIT, 32, 32},
    {IKONEN24 "icons8-new24x24.png", wxART_NEW, 24, 24},
    {IKONEN24 "icons8-opened_folder24.png", wxART_FILE_OPEN, 25, 25},
    {IKONEN24 "icons8-database_export24.png", wxART_FILE_SAVE_AS, 25, 25},
    {IKONEN24 "icons8-close_sign24.png", wxART_CLOSE, 24, 24},
    {"../../../../grafisch/afbeeldingen/Velmora_zeerklein.jpg", nullptr, 74, 23},
    {IKONEN24 "icons8-contact_info24.png", nullptr, 24, 24},
    {IKONEN24 "icons8-download24.png", wxART_GO_DOWN, 24, 24},
    {IKONEN24 "icons8-upload24.png", wxART_GO_UP, 24, 24},
    {IKONEN24 "icons8-export_csv24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-import_csv24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-lease24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-file_explorer24.png", wxART_FOLDER_OPEN, 24, 24},
    {IKONEN24 "icons8-chat_bubble24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-undo24.png", wxART_UNDO, 25, 25},
    {IKONEN24 "icons8-database_view24.png", wxART_FILE_SAVE, 25, 25},
    {IKONEN24 "icons8-beach_umbrella24.png", nullptr, 24, 24},
    {IKONEN24 "icons8-back_arrow24.png", wxART_GO_BACK, 24, 24},
    {IKONEN24 "icons8-housekeeper24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-paste24.png", wxART_COPY, 24, 24},
    {IKONEN24 "icons8-credit_control.png", nullptr, 24, 24},
    {IKONEN24 "icons8-safari_24.png", nullptr, 24, 24},
    {IKONEN24 "icons8-edit_row24.png", wxART_EDIT, 24, 24},
    {IKONEN24 "icons8-remove24.png", wxART_DELETE, 24, 24},
    {IKONEN24 "icons8-replicate_rows24.png", wxART_COPY, 24, 24},
    {IKONEN24 "icons8-key_security24.png", nullptr, 25, 25},
    {IKONEN24 "icons8-info.png", wxART_INFORMATION, 25, 25},
    {IKONEN24 "icons8-language24.png", nullptr, 24, 24},
};

// Linear search over the embedded pictures. The result points into the static array, so the caller
// does not own it; nullptr means that no embedded picture has this name.
const EigenAfbeelding* zoekEigen(const char* naam) {
    for (size_t i = 0; i < aantalEigenAfbeeldingen; ++i)
        if (std::strcmp(eigenAfbeeldingen[i].naam, naam) == 0) return &eigenAfbeeldingen[i];
    return nullptr;
}

// Decodes anew on each call, as no bitmap is kept between calls.
wxBitmap decodeer(const EigenAfbeelding& eigen) {
    // The program installs the image handlers at start; a window built
    // without that start (tests, tools) still gets its pictures.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // The stream reads the embedded bytes in place, so they have to outlive it; being static data,
    // they do.
    wxMemoryInputStream stroom(eigen.data, eigen.lengte);
    wxImage beeld;
    {
        wxLogNull stil;  // undecodable data yields the null bitmap without a message
        // The format is recognised from the bytes by the registered handlers and not from the
        // name, so a name ending in .jpg can stand for PNG data.
        if (!beeld.LoadFile(stroom, wxBITMAP_TYPE_ANY, -1)) return wxNullBitmap;
    }
    return wxBitmap(beeld, -1);
}

}  // namespace

// The first entry with the name decides the result, also when its source gives no picture: an
// entry with an art id does not fall back on an embedded one.
wxBitmap geefBitmap(const wxString& naam) {
    for (const Afbeelding& a : afbeeldingen) {
        if (naam != a.naam) continue;
        if (a.artId) {
            const wxSize maat(a.breedte, a.hoogte);
            wxBitmap bitmap = wxArtProvider::GetBitmap(a.artId, wxART_OTHER, maat);
            // A theme may answer with another size than asked: for a 25 x 25 entry, a 24 x 24 icon
            // is resampled to 25 x 25. The proportions are not kept. A null bitmap skips this,
            // having no image to convert, and is returned as it is.
            if (bitmap.IsOk() && bitmap.GetSize() != maat) {
                wxImage beeld = bitmap.ConvertToImage();
                beeld.Rescale(maat.x, maat.y, wxIMAGE_QUALITY_HIGH);
                bitmap = wxBitmap(beeld, -1);
            }
            return bitmap;
        }
        const EigenAfbeelding* eigen = zoekEigen(a.naam);
        // A name that is in the table but has no embedded data gives the null bitmap, just as an
        // unknown name does.
        return eigen ? decodeer(*eigen) : wxNullBitmap;
    }
    return wxNullBitmap;
}

wxIcon geefIkoon(const wxString& naam) {
    if (naam != productIkoon) return wxNullIcon;
    wxBitmap bitmap = geefBitmap(naam);
    // Stops a picture that did not decode here, so that an icon is only ever made from a valid
    // bitmap.
    if (!bitmap.IsOk()) return wxNullIcon;
    wxIcon ikoon;
    ikoon.CopyFromBitmap(bitmap);
    return ikoon;
}

}  // namespace sorvekafbeeldingen
