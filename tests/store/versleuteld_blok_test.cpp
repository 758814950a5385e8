// Recognising a complete encrypted text block, so that plain remarks that
// happen to start with a cipher name stay plain.
#include <gtest/gtest.h>

#include "toepassing/versleuteldBlok.h"

namespace {

wxString b64(size_t bytes) {  // a Base64 text of that many (zero) bytes
    wxString s(wxUniChar('A'), (bytes + 2) / 3 * 4);
    if (bytes % 3 == 1) s = s.Left(s.length() - 2) + "==";
    if (bytes % 3 == 2) s = s.Left(s.length() - 1) + "=";
    return s;
}

wxString blok(const wxString& naam, const wxString& tag, size_t mac, size_t cijfertekst) {
    wxString t = naam + "\n" + b64(16) + "\n";
    if (!tag.empty()) t += tag + "\n";
    t += b64(mac) + "\n";
    const wxString c = b64(cijfertekst);
    for (size_t i = 0; i < c.length(); i += 72) t += c.Mid(i, 72) + "\n";
    return t + "\n";
}

}  // namespace

TEST(VersleuteldBlokTest, CompleteBlocksOfAllThreeCiphers) {
    EXPECT_TRUE(VersleuteldBlok::isVolledig(blok("Threefish-512", "EV-2", 64, 64)));
    EXPECT_TRUE(VersleuteldBlok::isVolledig(blok("Threefish-512", "EV-2", 64, 128)));
    EXPECT_TRUE(VersleuteldBlok::isVolledig(blok("AES-256", "EV-1", 20, 48)));
    EXPECT_TRUE(VersleuteldBlok::isVolledig(blok("AES-256", "", 20, 16)));  // untagged form
    EXPECT_TRUE(VersleuteldBlok::isVolledig(blok("Camellia-256", "EV-3", 64, 32)));
    wxString crlf = blok("Camellia-256", "EV-3", 64, 32);
    crlf.Replace("\n", "\r\n");
    EXPECT_TRUE(VersleuteldBlok::isVolledig(crlf));
}

TEST(VersleuteldBlokTest, PlainOrDamagedTextsAreNotBlocks) {
    const wxString goed = blok("Threefish-512", "EV-2", 64, 128);
    const wxString gevallen[] = {
        "",
        "AES-256 is the cipher I use at work",
        "Threefish-512\nnotes about fish\nEV-2\nmore\n",
        goed.Left(goed.length() - 40),                    // cut inside the ciphertext
        blok("Threefish-512", "EV-2", 64, 100),          // not whole cipher blocks
        blok("Threefish-512", "EV-2", 20, 64),           // MAC of the wrong length
        blok("Blowfish", "EV-2", 64, 64),                // not one of our ciphers
        blok("AES-256", "ev-1", 20, 16),                 // tag in lower case: read as MAC
        "x" + goed,
    };
    for (const wxString& t : gevallen) EXPECT_FALSE(VersleuteldBlok::isVolledig(t)) << t;
}
