// The bcrypt check (DesktopBotan::controleerBcrypt) against any stored hash
// text, and the round trip: a hash made of a password matches it.
//
// First byte: 0-127 check "geheim" against the rest as a hash; 128-255 hash
// the rest as a password (cost 4) and check it.
#include <botan/auto_rng.h>
#include <botan/bcrypt.h>

#include "desktop/h/desktopBotan.h"
#include "desktop/platform/ansiCodePagina.h"
#include "fuzz_hulp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    fuzzhulp::start();
    if (lengte < 1) return 0;
    static DesktopBotan* botan = [] {
        DesktopBotan* b = new DesktopBotan(nullptr, 1);
        b->maakWachtwoordHash("geheim", true);  // a held hash switches the check on
        return b;
    }();
    const wxString rest = fuzzhulp::alsTekst(data + 1, lengte - 1);
    if (data[0] < 128) {
        const std::string hash(reinterpret_cast<const char*>(data + 1), lengte - 1);
        // Costs from 7 up to the accepted 14 are valid but slow (seconds at
        // 14): the unit tests cover them, the fuzzer keeps to cheap ones.
        const int kosten = DesktopBotan::geefBcryptKosten(hash);
        if (kosten > 6 && kosten <= DesktopBotan::hoogsteBcryptKosten) return 0;
        const int uitkomst = botan->controleerBcrypt("geheim", rest);
        FUZZ_EIS(uitkomst == 0 || uitkomst == 2, "check result outside 0/2");
        if (kosten > DesktopBotan::hoogsteBcryptKosten) FUZZ_EIS(uitkomst == 2, "too costly hash accepted");
        return 0;
    }
    std::string bytes;
    if (!AnsiCodePagina::huidige().naarBytes(rest, bytes)) return 0;
    if (bytes.find('\0') != std::string::npos) return 0;  // bcrypt's password ends at a NUL
    Botan::AutoSeeded_RNG rng;
    const std::string hash = Botan::generate_bcrypt(bytes, rng, 4, 'a');
    FUZZ_EIS(botan->controleerBcrypt(rest, wxString::FromAscii(hash.c_str())) == 0, "own hash does not match");
    return 0;
}
