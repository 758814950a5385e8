#include "desktop/h/desktopKlembord.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "desktop/h/desktopTeksten.h"
#include "desktop/support/geheim.h"

namespace DesktopFunkties {

int geefKlembordInhoudSoort() {
    // GTK waits for another program's clipboard in a nested event loop, in
    // which the update-UI handlers run again: a question already running
    // counts as "cannot be opened" instead of opening the clipboard twice
    // (a toolkit assertion).
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return klembordLeeg;
    int soort = klembordOnbruikbaar;
    if (wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        soort = klembordBestandsnamen;
    } else if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
        soort = klembordBitmap;
    } else if (wxTheClipboard->IsSupported(wxDF_HTML)) {
        soort = klembordHtml;
    } else if (wxTheClipboard->IsSupported(wxDF_TEXT) ||
               wxTheClipboard->IsSupported(wxDF_UNICODETEXT)
#ifdef __WXMSW__
               // Windows only: GTK has no such format and asserts on it.
               || wxTheClipboard->IsSupported(wxDF_OEMTEXT)
#endif
    ) {
        wxTextDataObject tekst;
        const bool gelezen = wxTheClipboard->GetData(tekst);
        // The length alone: the text may be a password, and a copy of it
        // would go unwiped.
        soort = gelezen && tekst.GetTextLength() > 1 ? klembordTekst : klembordLeeg;
    }
    wxTheClipboard->Close();
    return soort;
}

int geefKlembordInhoudSoort(const wxClipboardEvent& aanbod) {
    if (aanbod.SupportsFormat(wxDF_FILENAME)) return klembordBestandsnamen;
    if (aanbod.SupportsFormat(wxDF_BITMAP)) return klembordBitmap;
    if (aanbod.SupportsFormat(wxDF_HTML)) return klembordHtml;
    if (aanbod.SupportsFormat(wxDF_UNICODETEXT) || aanbod.SupportsFormat(wxDF_TEXT)) return klembordTekst;
    return klembordOnbruikbaar;
}

int kopieerTekstNaarKlipbord(const wxString& tekst) {
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return 1;
    // The clipboard owns the data object from here on.
    const bool aanvaard = wxTheClipboard->SetData(new wxTextDataObject(tekst));
    wxTheClipboard->Close();
    return aanvaard ? 0 : 2;
}

int kopieerTekstVanKlipbord(wxString& doel, bool forceer) {
    const int soort = geefKlembordInhoudSoort();
    if (soort != klembordTekst && soort != klembordHtml && !forceer) return 2;
    if (!wxTheClipboard->Open()) return 1;
    wxTextDataObject tekst;
    if (!wxTheClipboard->GetData(tekst)) {
        wxTheClipboard->Close();
        return 5;
    }
    int resultaat = 0;
    {
        wxBusyCursor bezig;
        // Pasted text is often a password: the copy is held and wiped.
        const GeheimeTekst inhoud(tekst.GetText());
        if (!inhoud.tekst().empty()) {
            doel = inhoud.tekst();
        } else {
            wxLogError(wxS("%s"), _("The clipboard contains text data that cannot be processed.") +
                                      DesktopTeksten::nieuweRegel +
                                      _("The pasting operation is aborted."));
            resultaat = 3;
        }
    }
    wxTheClipboard->Close();
    return resultaat;
}

}  // namespace DesktopFunkties
