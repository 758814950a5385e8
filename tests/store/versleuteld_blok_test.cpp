// Recognising a complete encrypted text block, so that plain remarks that
// happen to start with a cipher name stay plain.
#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include <vector>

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

// The rule read plainly: line ends normalised, the text split into lines,
// trailing empty lines dropped, each line checked, the ciphertext joined.
long base64Eenvoudig(const wxString& tekst) {
    if (tekst.empty() || tekst.length() % 4 != 0) return -1;
    size_t opvulling = 0;
    for (size_t i = 0; i < tekst.length(); ++i) {
        const wxUniChar c = tekst[i];
        const bool teken = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++opvulling;
            if (i + 3 < tekst.length()) return -1;
        } else if (opvulling > 0 || !teken) {
            return -1;
        }
    }
    return opvulling > 2 ? -1 : static_cast<long>(tekst.length() / 4 * 3 - opvulling);
}

bool isVolledigEenvoudig(const wxString& tekst) {
    wxString genormaliseerd(tekst);
    genormaliseerd.Replace("\r\n", "\n");
    wxArrayString regels = wxSplit(genormaliseerd, '\n', '\0');
    while (!regels.IsEmpty() && regels.Last().empty()) regels.RemoveAt(regels.GetCount() - 1);
    if (regels.GetCount() < 4) return false;
    int blokGrootte = 0;
    if (regels[0] == "AES-256" || regels[0] == "Camellia-256") blokGrootte = 16;
    if (regels[0] == "Threefish-512") blokGrootte = 64;
    if (blokGrootte == 0 || base64Eenvoudig(regels[1]) != 16) return false;
    size_t macRegel = 2;
    long macLengte = 20;
    if (regels[2] == "EV-1") {
        macRegel = 3;
    } else if (regels[2] == "EV-2" || regels[2] == "EV-3") {
        macRegel = 3;
        macLengte = 64;
    }
    if (regels.GetCount() < macRegel + 2 || base64Eenvoudig(regels[macRegel]) != macLengte)
        return false;
    wxString cijferTekst;
    for (size_t i = macRegel + 1; i < regels.GetCount(); ++i) {
        const bool laatste = i + 1 == regels.GetCount();
        if (regels[i].length() > 72 || (!laatste && regels[i].length() != 72)) return false;
        cijferTekst += regels[i];
    }
    const long lengte = base64Eenvoudig(cijferTekst);
    return lengte > 0 && lengte % blokGrootte == 0;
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

// The check walks the text in place; every small change of real blocks
// (each character dropped, doubled, or replaced by or preceded by a line
// end, CR, "=" or a letter; line ends in CR LF; empty lines added) is judged as the plain rule
// judges it.
TEST(VersleuteldBlokTest, SameJudgementAsThePlainRuleForEverySmallChange) {
    std::vector<wxString> basis = {blok("Threefish-512", "EV-2", 64, 64),
                                   blok("AES-256", "", 20, 16), blok("AES-256", "EV-1", 20, 48),
                                   blok("Camellia-256", "EV-3", 64, 32)};
    wxString crlf = basis[3];
    crlf.Replace("\n", "\r\n");
    basis.push_back(crlf);
    basis.push_back(basis[1].Left(basis[1].length() - 1) + "\r\n\n\r\n");
    size_t gevallen = 0, volledig = 0;
    const wxUniChar vervangers[] = {'\n', '\r', '=', 'A'};
    for (const wxString& t : basis) {
        std::vector<wxString> varianten = {t};
        for (size_t i = 0; i < t.length(); ++i) {
            varianten.push_back(t.Left(i) + t.Mid(i + 1));
            varianten.push_back(t.Left(i + 1) + t.Mid(i));
            for (wxUniChar c : vervangers) {
                wxString v(t);
                v[i] = c;
                varianten.push_back(v);
                varianten.push_back(t.Left(i) + c + t.Mid(i));
            }
        }
        for (const wxString& v : varianten) {
            ++gevallen;
            const bool verwacht = isVolledigEenvoudig(v);
            volledig += verwacht;
            ASSERT_EQ(VersleuteldBlok::isVolledig(v), verwacht) << v;
        }
    }
    // Both answers occur often.
    EXPECT_GT(volledig, gevallen / 20);
    EXPECT_LT(volledig, gevallen / 2);
}
