/*
 * Converts text to bytes and back in one code page, through a built-in Windows-1252 table or a
 * system converter looked up by name. The constructor settles which of the two an object uses, and
 * an object with neither fails every conversion. Both directions clear their output before they
 * start. With a system converter a result counts only when converting it back gives the input
 * again. One process-wide object, made on first use, is shared through huidige() and replaced by
 * kiesHuidige().
 */
#include "desktop/platform/ansiCodePagina.h"

#include <wx/strconv.h>

#include <cstring>

#include "desktop/support/geheim.h"

const char* const AnsiCodePagina::standaardNaam = "windows-1252";

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes that the code page leaves
// undefined map to the C1 control of the same value, as Windows itself does,
// so every byte has exactly one character and back.
const wchar_t tabel1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t uit1252(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? tabel1252[b - 0x80] : wchar_t(b);
}

// The inverse of uit1252, or -1 when the code page lacks the character. U+20AC is at index 0 and
// gives 0x80; U+0080 itself is not in the table and gives -1.
int naar1252(wxUint32 c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (wxUint32(tabel1252[i]) == c) return 0x80 + i;
    return -1;
}

using Geheim::wisBytes;

bool isGetal(const wxString& s) {
    if (s.empty()) return false;
    for (wxUniChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

AnsiCodePagina::AnsiCodePagina(const wxString& gevraagd) {
    wxString n = gevraagd;
    n.Trim(true).Trim(false);
    wxString klein = n.Lower();
    wxString nummer;
    // StartsWith leaves the remainder in nummer, so the two empty branches have nothing more to
    // do: "CP1251" gives "1251". The last branch clears a remainder that is no number, such as
    // "abc" from "windows-abc", and the whole name then goes to the converter.
    if (isGetal(klein)) nummer = klein;
    else if (klein.StartsWith("windows-", &nummer) && isGetal(nummer)) {}
    else if (klein.StartsWith("cp", &nummer) && isGetal(nummer)) {}
    else nummer.clear();

    if (nummer == "1252") {
        naam = standaardNaam;
        ingebouwd1252 = true;
        return;
    }
    if (n.empty()) return;
    naam = nummer.empty() ? n : "windows-" + nummer;
    // The system converters know Windows code pages as "CPnnn".
    std::unique_ptr<wxCSConv> c(new wxCSConv(nummer.empty() ? n : "CP" + nummer));
    // For an unknown name conv stays null, which is what isGeldig() tests; naam is set all the
    // same.
    if (c->IsOk()) conv = std::move(c);
}

AnsiCodePagina::~AnsiCodePagina() = default;

bool AnsiCodePagina::isGeldig() const { return ingebouwd1252 || conv != nullptr; }

bool AnsiCodePagina::naarBytes(const wxString& tekst, std::string& bytes) const {
    wisBytes(bytes);
    if (ingebouwd1252) {
        // Each character gives one byte, so the buffer does not move while it fills and leaves no
        // partial copy in freed memory.
        bytes.reserve(tekst.length());
        for (wxUniChar c : tekst) {
            const int b = naar1252(c.GetValue());
            if (b < 0) {
                wisBytes(bytes);
                return false;
            }
            bytes.push_back(char(b));
        }
        return true;
    }
    if (!conv) return false;
    if (tekst.empty()) return true;
    const wchar_t* bron = tekst.wc_str();
    // The first call only measures. Because the length is passed, no terminating NUL is counted in
    // n.
    const size_t n = conv->FromWChar(nullptr, 0, bron, tekst.length());
    if (n == wxCONV_FAILED) return false;
    bytes.resize(n);
    if (conv->FromWChar(&bytes[0], n, bron, tekst.length()) == wxCONV_FAILED) {
        wisBytes(bytes);
        return false;
    }
    // A converter may put a substitute or a look-alike in place of a
    // character it cannot hold: only a text that comes back unchanged counts.
    wxString terug;
    const bool gelijk = naarTekst(bytes, terug) && terug == tekst;
    Geheim::wisTekst(terug);
    if (!gelijk) {
        wisBytes(bytes);
        return false;
    }
    return true;
}

bool AnsiCodePagina::naarTekst(const char* bytes, size_t lengte, wxString& tekst) const {
    Geheim::wisTekst(tekst);
    if (ingebouwd1252) {
        tekst.reserve(lengte);
        for (size_t i = 0; i < lengte; ++i)
            tekst += wxUniChar(wxUint32(uit1252(static_cast<unsigned char>(bytes[i]))));
        return true;
    }
    if (!conv) return false;
    if (lengte == 0) return true;
    const size_t n = conv->ToWChar(nullptr, 0, bytes, lengte);
    if (n == wxCONV_FAILED) return false;
    wxWCharBuffer doel(n);
    if (conv->ToWChar(doel.data(), n, bytes, lengte) == wxCONV_FAILED) return false;
    tekst.assign(doel.data(), n);
    // Bytes that do not come back unchanged were no valid text.
    std::string terug;
    const wchar_t* bron = tekst.wc_str();
    // Uses the converter directly: naarBytes checks its own result through this method, so calling
    // it here would recurse without end.
    const size_t m = conv->FromWChar(nullptr, 0, bron, tekst.length());
    bool gelijk = false;
    if (m == lengte) {
        terug.resize(m);
        gelijk = conv->FromWChar(&terug[0], m, bron, tekst.length()) != wxCONV_FAILED &&
                 std::memcmp(terug.data(), bytes, lengte) == 0;
    }
    wisBytes(terug);
    // The buffer holds a second copy of the text, so it is wiped before its destructor frees it.
    wisBytes(doel.data(), n * sizeof(wchar_t));
    if (!gelijk) Geheim::wisTekst(tekst);
    return gelijk;
}

namespace {
std::unique_ptr<AnsiCodePagina>& huidigeCodePagina() {
    static std::unique_ptr<AnsiCodePagina> cp(new AnsiCodePagina(AnsiCodePagina::standaardNaam));
    return cp;
}
}  // namespace

const AnsiCodePagina& AnsiCodePagina::huidige() { return *huidigeCodePagina(); }

bool AnsiCodePagina::kiesHuidige(const wxString& naam) {
    std::unique_ptr<AnsiCodePagina> nieuw(new AnsiCodePagina(naam));
    if (!nieuw->isGeldig()) return false;
    // This destroys the previous object, so a reference obtained from huidige() must not be kept
    // across a successful call.
    huidigeCodePagina() = std::move(nieuw);
    return true;
}
