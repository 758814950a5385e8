/*
 * Builds, converts and searches wxString values for the desktop code. The wrapping helpers return
 * new strings and leave their input alone, while the number readers share one strict parser that
 * logs unusable text and yields 0. Text that goes to the log is passed as an argument to a fixed
 * format or has its percent signs doubled first, so it cannot act as a format itself. The
 * functions keep no state between calls.
 */
#include "desktop/h/desktopFunkties.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "desktop/h/desktopTeksten.h"
#include "desktop/platform/bestandsbeheer.h"

namespace DesktopFunkties {

wxString tussenAanhalingstekens(const wxString& tekst, bool metSpaties) {
    const wxString omhuld = wxS("\"") + tekst + wxS("\"");
    return metSpaties ? tussenSpaties(omhuld) : omhuld;
}

wxString tussenBlokhaken(const wxString& tekst, bool metSpaties) {
    const wxString omhuld = wxS("[") + tekst + wxS("]");
    return metSpaties ? tussenSpaties(omhuld) : omhuld;
}

wxString tussenHaakjes(const wxString& tekst, bool metSpaties) {
    const wxString omhuld = wxS("(") + tekst + wxS(")");
    return metSpaties ? tussenSpaties(omhuld) : omhuld;
}

wxString tussenSpaties(const wxString& tekst) {
    return DesktopTeksten::spatie + tekst + DesktopTeksten::spatie;
}

wxString omringMet(const wxString& tekst, const wxString& omhulsel) {
    return omhulsel + tekst + omhulsel;
}

wxString tussenTeksten(const wxString& tekst, const wxString& voor, const wxString& na) {
    return voor + tekst + na;
}

wxString geheelGetalNaarTekst(int32_t waarde) {
    return wxString::Format(wxS("%d"), static_cast<int>(waarde));
}

// The part before the bar is the label a wxWidgets file dialog shows, the part after it the
// pattern it matches: extension "csv" gives a label ending in "(*.csv)" and the pattern "*.csv".
wxString maakJokerFilter(const wxString& extensie, const wxString& omschrijving) {
    return omschrijving + DesktopTeksten::spatie + wxS("(*.") + extensie + wxS(")") +
           DesktopTeksten::spatie + wxS("|*.") + extensie;
}

wxString verdubbelProcentTekens(const wxString& tekst) {
    wxString uit(tekst);
    uit.Replace(wxS("%"), wxS("%%"));
    return uit;
}

// No replacement text contains a character that a later step replaces, so the order of the steps
// does not matter: "a b*" becomes "a_b_star_". Different texts can end up the same, as "a b" and
// "a_b" do.
wxString maakBestandsnaamVeilig(const wxString& tekst) {
    wxString uit(tekst);
    uit.Replace(wxS(" "), wxS("_"));
    uit.Replace(wxS("*"), wxS("_star_"));
    uit.Replace(wxS("?"), wxS("_qm_"));
    uit.Replace(wxS("&"), wxS("_and_"));
    uit.Replace(wxS("%"), wxS("_percent_"));
    return uit;
}

void wxErrorVeilig(const wxString& tekst) {
    // The doubled text is the format string: the message shows it unchanged.
    wxLogError(verdubbelProcentTekens(tekst));
}

// Gives 0 when the file manager call succeeds, and 2 both for a path that is not an existing file
// and for a failed call.
int toonInVerkenner(const wxFileName& bestand) {
    wxFileName volledig(bestand);
    volledig.MakeAbsolute();
    const wxString pad = volledig.GetFullPath();
    if (!wxFileName::FileExists(pad)) return 2;
    return SorvekPlatform::toonBestandInBestandsbeheer(pad) ? 0 : 2;
}

namespace {

// Reads a whole text as a signed 32-bit decimal number; false when no digit
// was read, anything but the number is left, or the value does not fit.
bool leesGetal(const wxString& tekst, int32_t& uit) {
    wxString kopie(tekst);
    wxChar scheiding = 0;
    // Separators of the current locale go wherever they stand, because wcstoll would stop at them:
    // with a comma, "1,234" is read as 1234.
    if (wxNumberFormatter::GetThousandsSeparatorIfUsed(&scheiding)) kopie.Replace(wxString(scheiding), wxString());
    const std::wstring breed = kopie.ToStdWstring();
    const wchar_t* begin = breed.c_str();
    wchar_t* einde = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long waarde = std::wcstoll(begin, &einde, 10);
    if (einde == begin || errno == ERANGE) return false;
    // The whole text must be consumed (an embedded NUL counts as left over).
    if (static_cast<size_t>(einde - begin) != breed.length()) return false;
    // A value such as 3000000000 fits in long long and gets past the ERANGE test, so the 32-bit
    // range is checked here.
    if (waarde < std::numeric_limits<int32_t>::min() ||
        waarde > std::numeric_limits<int32_t>::max())
        return false;
    uit = static_cast<int32_t>(waarde);
    return true;
}

// Empty text gives 0 silently and unreadable text gives 0 with a logged error, so the result alone
// does not tell either from a real "0".
int32_t leesMetMelding(const wxString& tekst) {
    if (tekst.empty()) return 0;
    int32_t waarde = 0;
    if (leesGetal(tekst, waarde)) return waarde;
    wxLogError(wxS("%s"), _("Conversion of text") + tussenAanhalingstekens(tekst, true) +
                              _("to an integer value failed."));
    return 0;
}

}  // namespace

// The text is read as signed first: "-1" comes back as 4294967295, while "3000000000" is reported
// as an error and gives 0.
uint32_t leesInteger(const wxString& tekst) {
    return static_cast<uint32_t>(leesMetMelding(tekst));
}

int32_t leesSignedInteger(const wxString& tekst) {
    return leesMetMelding(tekst);
}

wxArrayString zoekTekstenTussenMarkeringen(const wxString& tekst, unsigned maximum,
                                           const wxString& startMarkering,
                                           const wxString& eindMarkering) {
    wxArrayString gevonden;
    zoekTekstenTussenMarkeringen(tekst, maximum, startMarkering, eindMarkering, gevonden);
    return gevonden;
}

// Appends to `gevonden` without clearing it; a `maximum` of 0 means no limit. With markers "<" and
// ">", "a<b>c<d>" adds "b" and "d".
void zoekTekstenTussenMarkeringen(const wxString& tekst, unsigned maximum,
                                  const wxString& startMarkering, const wxString& eindMarkering,
                                  wxArrayString& gevonden) {
    unsigned aantal = 0;
    size_t positie = 0;
    while (positie < tekst.length()) {
        const size_t start = tekst.find(startMarkering, positie);
        if (start == wxString::npos) break;
        // The end marker is looked for after the whole start marker, so a
        // value that begins with part of the end marker is read whole.
        const size_t waarde = start + startMarkering.length();
        const size_t eind = tekst.find(eindMarkering, waarde);
        if (eind == wxString::npos) break;
        // The value is assigned straight into the new element, without a temporary string holding
        // it.
        gevonden.Add(wxString());
        gevonden.Last().assign(tekst, waarde, eind - waarde);
        ++aantal;
        const size_t verder = eind + eindMarkering.length();
        // Two empty markers would consume nothing and never end.
        if (verder == start) break;
        // Searching resumes past the end marker, so it cannot also open the next value: with "%"
        // as both markers, "%a%b%c%" gives "a" and "c".
        positie = verder;
        if (maximum != 0 && aantal >= maximum) break;
    }
}

}  // namespace DesktopFunkties
