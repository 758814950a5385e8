// The encrypted-block reader (DesktopBotan::ontsleutelExact and Decrypt) on
// any text, and the round trip encrypt -> decrypt on any plaintext. This
// build derives keys with one iteration, so every input reaches the reader.
//
// First byte: 0-127 read the rest as a block; 128-255 encrypt the rest
// (cipher version from the second byte) and read it back.
#include "desktop/h/desktopBotan.h"
#include "fuzz_hulp.h"

namespace {

bool buitenCodePagina(const wxString& tekst) {
    for (wxUniChar c : tekst) {
        // Windows-1252 holds the C1 controls only for its five unused bytes.
        const unsigned u = c.GetValue();
        if (u >= 0x80 && u <= 0x9F && u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 && u != 0x9D) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    fuzzhulp::start();
    if (lengte < 2) return 0;
    const bool rondreis = data[0] >= 128;
    DesktopBotan botan(nullptr, data[1] % 3);
    botan.zetWachtwoord("fuzz-geheim");
    if (!rondreis) {
        const wxString blok = wxString::FromUTF8(reinterpret_cast<const char*>(data + 2), lengte - 2);
        wxString tekst;
        botan.ontsleutelExact(blok, tekst);
        botan.Decrypt(fuzzhulp::alsTekst(data + 2, lengte - 2));
        return 0;
    }
    const wxString tekst = fuzzhulp::alsTekst(data + 2, lengte - 2);
    const wxString blok = botan.Encrypt(tekst);
    const bool weigerbaar = tekst.find(wxUniChar(0u)) != wxString::npos || buitenCodePagina(tekst);
    if (blok == "Encryption FAILED") {
        FUZZ_EIS(weigerbaar, "a representable text without NUL was refused");
        return 0;
    }
    FUZZ_EIS(!weigerbaar, "a text with NUL or outside the code page was encrypted");
    // Every line end (CR, LF, CR LF) comes back as line feeds: a carriage
    // return is a line end of its own.
    wxString verwacht = tekst;
    verwacht.Replace("\r", "\n");
    wxString terug;
    FUZZ_EIS(botan.ontsleutelExact(blok, terug) == 0, "own block not readable");
    FUZZ_EIS(terug == verwacht, "decrypted text differs");
    return 0;
}
