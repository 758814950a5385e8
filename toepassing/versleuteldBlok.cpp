#include "toepassing/versleuteldBlok.h"

#include <cwchar>

namespace VersleuteldBlok {

namespace {

struct Cijfer {
    const wchar_t* naam;
    size_t lengte;
    unsigned blokGrootte;
};
const Cijfer cijfers[] = {
    {L"AES-256", 7, 16}, {L"Threefish-512", 13, 64}, {L"Camellia-256", 12, 16}};

// Every account read asks this of its remarks, so the text is looked at where
// it lies: no conversion, no copy, no allocation.
struct Stuk {
    const wchar_t* begin;
    size_t lengte;
    bool is(const wchar_t* tekst, size_t n) const {
        return lengte == n && std::wmemcmp(begin, tekst, n) == 0;
    }
};

bool isBase64Teken(wchar_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Number of bytes a Base64 text decodes to, or -1 when it is not Base64
// (standard alphabet, "=" padding only at the end, length a multiple of 4).
long base64Lengte(Stuk tekst) {
    if (tekst.lengte == 0 || tekst.lengte % 4 != 0) return -1;
    size_t opvulling = 0;
    for (size_t i = 0; i < tekst.lengte; ++i) {
        const wchar_t c = tekst.begin[i];
        if (c == '=') {
            ++opvulling;
            if (i + 3 < tekst.lengte) return -1;
        } else if (opvulling > 0 || !isBase64Teken(c)) {
            return -1;
        }
    }
    if (opvulling > 2) return -1;
    return static_cast<long>(tekst.lengte / 4 * 3 - opvulling);
}

// The lines of a text up to its last non-empty one: a line ends at LF, and a
// CR right before that LF belongs to the line end.
class Regels {
public:
    explicit Regels(const wxString& tekst) : p(tekst.wx_str()), eind(p + tekst.length()) {
        // Empty lines at the end do not count.
        while (eind > p && eind[-1] == '\n') {
            --eind;
            if (eind > p && eind[-1] == '\r') --eind;
        }
    }
    // The next line; false after the last.
    bool volgende(Stuk& regel) {
        if (klaar) return false;
        const wchar_t* lf = std::wmemchr(p, L'\n', static_cast<size_t>(eind - p));
        const wchar_t* einde = lf ? lf : eind;
        regel.begin = p;
        regel.lengte = static_cast<size_t>(einde - p);
        if (lf && regel.lengte > 0 && einde[-1] == '\r') --regel.lengte;
        if (lf)
            p = lf + 1;
        else
            klaar = true;
        return true;
    }
    bool isOp() const { return klaar; }

private:
    const wchar_t* p;
    const wchar_t* eind;
    bool klaar = false;
};

}  // namespace

bool isVolledig(const wxString& tekst) {
    const Cijfer* cijfer = nullptr;
    for (const Cijfer& c : cijfers)
        if (tekst.length() > c.lengte && std::wmemcmp(tekst.wx_str(), c.naam, c.lengte) == 0)
            cijfer = &c;
    if (!cijfer) return false;

    Regels regels(tekst);
    Stuk naam, zout, derde, mac;
    // The text begins with the name: the first line must end right after it.
    if (!regels.volgende(naam) || naam.lengte != cijfer->lengte) return false;
    if (!regels.volgende(zout) || base64Lengte(zout) != 16) return false;
    if (!regels.volgende(derde)) return false;
    // HMAC(SHA-1) in the untagged and "EV-1" form, HMAC(SHA-512) in "EV-2"
    // and "EV-3"; the tag takes a line of its own.
    long macLengte = 20;
    if (derde.is(L"EV-1", 4)) {
        if (!regels.volgende(mac)) return false;
    } else if (derde.is(L"EV-2", 4) || derde.is(L"EV-3", 4)) {
        macLengte = 64;
        if (!regels.volgende(mac)) return false;
    } else {
        mac = derde;
    }
    if (base64Lengte(mac) != macLengte) return false;

    // The ciphertext: lines of 72 characters, the last one at most that
    // long; together one Base64 text of whole cipher blocks. Full lines are
    // a multiple of 4 long, so the padding can only be in the last line.
    Stuk regel;
    long bytes = 0;
    while (regels.volgende(regel)) {
        if (!regels.isOp()) {
            if (regel.lengte != 72) return false;
            for (size_t i = 0; i < regel.lengte; ++i)
                if (!isBase64Teken(regel.begin[i])) return false;
            bytes += 54;
        } else {
            const long laatste = regel.lengte <= 72 ? base64Lengte(regel) : -1;
            if (laatste < 0) return false;
            bytes += laatste;
        }
    }
    // No ciphertext line at all leaves bytes at 0.
    return bytes > 0 && bytes % cijfer->blokGrootte == 0;
}

}  // namespace VersleuteldBlok
