#include "desktop/h/desktopKlembord.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "desktop/h/desktopTeksten.h"
#include "desktop/support/geheim.h"

#include <cstring>

namespace DesktopFunkties {

namespace {

// A text on its way to or from the clipboard, often a password: it lives in
// a wiping holder, and its bytes for the clipboard are made and read in
// wiped buffers (the toolkit's own text object leaves unwiped copies of both
// behind). Bytes as the toolkit's text object has them: UTF-8 for the
// Unicode format, the C library's encoding for plain text, a text ending at
// its first NUL.
class GeheimTekstObject : public wxTextDataObject {
public:
    GeheimTekstObject() = default;
    explicit GeheimTekstObject(const wxString& tekst) { inhoud.tekst() = tekst; }

    const wxString& tekst() const { return inhoud.tekst(); }

    size_t GetTextLength() const override { return inhoud.tekst().length() + 1; }
    wxString GetText() const override { return inhoud.tekst(); }
    void SetText(const wxString& tekst) override {
        inhoud.wis();
        inhoud.tekst() = tekst;
    }

    using wxTextDataObject::GetDataHere;
    using wxTextDataObject::GetDataSize;
    using wxTextDataObject::SetData;
    size_t GetDataSize(const wxDataFormat& formaat) const override {
        GeheimeBytes bytes;
        naarBytes(formaat, bytes);
        return bytes.bytes().size();
    }
    bool GetDataHere(const wxDataFormat& formaat, void* doel) const override {
        if (!doel) return false;
        GeheimeBytes bytes;
        naarBytes(formaat, bytes);
        if (!bytes.bytes().empty()) std::memcpy(doel, bytes.bytes().data(), bytes.bytes().size());
        return true;
    }
    bool SetData(const wxDataFormat& formaat, size_t lengte, const void* data) override {
        if (!data) return false;
        const char* bytes = static_cast<const char*>(data);
        if (!Geheim::vanBytes(bytes, strnlen(bytes, lengte), omzetting(formaat), inhoud.tekst()))
            inhoud.wis();
        return true;
    }

private:
    static const wxMBConv& omzetting(const wxDataFormat& formaat) {
        return formaat == wxDF_UNICODETEXT ? static_cast<const wxMBConv&>(wxConvUTF8) : wxConvLibc;
    }
    void naarBytes(const wxDataFormat& formaat, GeheimeBytes& doel) const {
        const size_t nul = inhoud.tekst().find(wxUniChar(0u));
        if (nul == wxString::npos)
            return Geheim::naarBytes(inhoud.tekst(), omzetting(formaat), doel);
        GeheimeTekst deel;
        deel.tekst().assign(inhoud.tekst(), 0, nul);
        Geheim::naarBytes(deel.tekst(), omzetting(formaat), doel);
    }

    GeheimeTekst inhoud;
};

// The kind of the open clipboard from its formats alone; text that is
// offered counts as klembordTekst (whether it is empty shows when read).
int soortVanAanbod() {
    if (wxTheClipboard->IsSupported(wxDF_FILENAME)) return klembordBestandsnamen;
    if (wxTheClipboard->IsSupported(wxDF_BITMAP)) return klembordBitmap;
    if (wxTheClipboard->IsSupported(wxDF_HTML)) return klembordHtml;
    if (wxTheClipboard->IsSupported(wxDF_TEXT) ||
        wxTheClipboard->IsSupported(wxDF_UNICODETEXT)
#ifdef __WXMSW__
        // Windows only: GTK has no such format and asserts on it.
        || wxTheClipboard->IsSupported(wxDF_OEMTEXT)
#endif
    )
        return klembordTekst;
    return klembordOnbruikbaar;
}

}  // namespace

int geefKlembordInhoudSoort() {
    // GTK waits for another program's clipboard in a nested event loop, in
    // which the update-UI handlers run again: a question already running
    // counts as "cannot be opened" instead of opening the clipboard twice
    // (a toolkit assertion).
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return klembordLeeg;
    int soort = soortVanAanbod();
    if (soort == klembordTekst) {
        // Only whether it is empty counts: the text may be a password, so it
        // is read into the wiping holder.
        GeheimTekstObject tekst;
        const bool gelezen = wxTheClipboard->GetData(tekst);
        soort = gelezen && !tekst.tekst().empty() ? klembordTekst : klembordLeeg;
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
    const bool aanvaard = wxTheClipboard->SetData(new GeheimTekstObject(tekst));
    wxTheClipboard->Close();
    return aanvaard ? 0 : 2;
}

int kopieerTekstVanKlipbord(wxString& doel, bool forceer) {
    // The clipboard is opened and its text read once: the kind is told by
    // the formats offered, and an empty text shows in what was read.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return forceer ? 1 : 2;
    const int soort = soortVanAanbod();
    if (soort != klembordTekst && soort != klembordHtml && !forceer) {
        wxTheClipboard->Close();
        return 2;
    }
    GeheimTekstObject tekst;
    if (!wxTheClipboard->GetData(tekst)) {
        wxTheClipboard->Close();
        // Offered text that cannot be read is an empty clipboard.
        return soort == klembordTekst && !forceer ? 2 : 5;
    }
    int resultaat = 0;
    {
        wxBusyCursor bezig;
        if (!tekst.tekst().empty()) {
            // Pasted text is often a password: the text it replaces is wiped.
            Geheim::wisTekst(doel);
            doel = tekst.tekst();
        } else if (soort == klembordTekst && !forceer) {
            resultaat = 2;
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
