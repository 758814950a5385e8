#include "toepassing/versleuteldBlok.h"

#include <cwchar>

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

namespace VersleuteldBlok {

namespace {

struct Cijfer {
    const char* naam;
    const wchar_t* breedNaam;  // the same name, for comparing without converting
    size_t lengte;
    unsigned blokGrootte;
};
const Cijfer cijfers[] = {{"AES-256", L"AES-256", 7, 16},
                          {"Threefish-512", L"Threefish-512", 13, 64},
                          {"Camellia-256", L"Camellia-256", 12, 16}};

// Whether the text begins with the cipher's name. Every account read asks
// this of its remarks, so it converts nothing and allocates nothing.
bool begintMet(const wxString& tekst, const Cijfer& c) {
    return tekst.length() >= c.lengte &&
           std::wmemcmp(tekst.wx_str(), c.breedNaam, c.lengte) == 0;
}

bool isBase64Teken(wxUniChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Number of bytes a Base64 text decodes to, or -1 when it is not Base64
// (standard alphabet, "=" padding only at the end, length a multiple of 4).
long base64Lengte(const wxString& tekst) {
    if (tekst.empty() || tekst.length() % 4 != 0) return -1;
    size_t opvulling = 0;
    for (size_t i = 0; i < tekst.length(); ++i) {
        const wxUniChar c = tekst[i];
        if (c == '=') {
            ++opvulling;
            if (i + 3 < tekst.length()) return -1;
        } else if (opvulling > 0 || !isBase64Teken(c)) {
            return -1;
        }
    }
    if (opvulling > 2) return -1;
    return static_cast<long>(tekst.length() / 4 * 3 - opvulling);
}

}  // namespace

bool isVolledig(const wxString& tekst) {
    bool naamVooraan = false;
    for (const Cijfer& c : cijfers) naamVooraan = naamVooraan || begintMet(tekst, c);
    if (!naamVooraan) return false;
    wxString genormaliseerd(tekst);
    genormaliseerd.Replace("\r\n", "\n");
    wxArrayString regels = wxSplit(genormaliseerd, '\n', '\0');
    while (!regels.IsEmpty() && regels.Last().empty()) regels.RemoveAt(regels.GetCount() - 1);
    if (regels.GetCount() < 4) return false;

    const Cijfer* cijfer = nullptr;
    for (const Cijfer& c : cijfers)
        if (regels[0] == c.naam) cijfer = &c;
    if (!cijfer || base64Lengte(regels[1]) != 16) return false;

    size_t macRegel = 2;
    long macLengte = 20;  // HMAC(SHA-1), the untagged and "EV-1" form
    if (regels[2] == "EV-1") {
        macRegel = 3;
    } else if (regels[2] == "EV-2" || regels[2] == "EV-3") {
        macRegel = 3;
        macLengte = 64;  // HMAC(SHA-512)
    }
    if (regels.GetCount() < macRegel + 2 || base64Lengte(regels[macRegel]) != macLengte)
        return false;

    wxString cijferTekst;
    for (size_t i = macRegel + 1; i < regels.GetCount(); ++i) {
        const bool laatste = i + 1 == regels.GetCount();
        if (regels[i].length() > 72 || (!laatste && regels[i].length() != 72)) return false;
        cijferTekst += regels[i];
    }
    const long lengte = base64Lengte(cijferTekst);
    return lengte > 0 && lengte % cijfer->blokGrootte == 0;
}

}  // namespace VersleuteldBlok
