#include "desktop/h/productInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The text as 7-bit ASCII: every character above 127 becomes "_".
std::string naarAscii(const wxString& tekst) {
    std::string uit;
    uit.reserve(tekst.length());
    for (wxUniChar teken : tekst) {
        const wxUint32 code = teken.GetValue();
        uit.push_back(code > 127 ? '_' : static_cast<char>(code));
    }
    return uit;
}

// Zero-fills the field and copies the text with its terminating zero, at
// most the field's size: a text that does not fit loses its zero.
void vulVeld(char* veld, size_t grootte, const wxString& tekst) {
    std::memset(veld, 0, grootte);
    const std::string ascii = naarAscii(tekst);
    std::memcpy(veld, ascii.c_str(), std::min(ascii.size() + 1, grootte));
}

wxString leesVeld(const char* veld, size_t grootte) {
    const size_t lengte = static_cast<size_t>(std::find(veld, veld + grootte, '\0') - veld);
    return wxString::FromAscii(veld, lengte);
}

}  // namespace

ProductInfo::ProductInfo() : versie(0) {
    std::memset(naam, 0, sizeof naam);
    std::memset(beschrijving, 0, sizeof beschrijving);
}

void ProductInfo::vul(const wxString& nieuweNaam, VersieNummer nieuweVersie,
                      const wxString& nieuweBeschrijving) {
    vulVeld(naam, sizeof naam, nieuweNaam);
    versie = nieuweVersie;
    vulVeld(beschrijving, sizeof beschrijving, nieuweBeschrijving);
}

wxString ProductInfo::geefNaam() const { return leesVeld(naam, sizeof naam); }

wxString ProductInfo::geefBeschrijving() const {
    return leesVeld(beschrijving, sizeof beschrijving);
}
