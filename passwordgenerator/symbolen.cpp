// The symbol table of the generator (94 printable ASCII symbols with their
// classes) and the weighted choice of a symbol that both modes use.
#include "passwordgenerator/wachtwoordGenerator.h"
#include "passwordgenerator/generatorIntern.h"

#include <array>

namespace WachtwoordGenerator {

namespace {

struct Symbool {
    char teken;
    std::uint16_t klasse;
};

constexpr std::size_t aantalSymbolen = 94;

// a-z, A-Z, the digits 1-9 and 0, then the other printable ASCII
// characters in code order. The order decides ties in the weighted choice.
constexpr std::array<Symbool, aantalSymbolen> bouwSymbolen() {
    std::array<Symbool, aantalSymbolen> t{};
    std::size_t i = 0;
    for (char c = 'a'; c <= 'z'; ++c) t[i++] = {c, klasseKleineLetters};
    for (char c = 'A'; c <= 'Z'; ++c) t[i++] = {c, klasseHoofdletters};
    for (char c = '1'; c <= '9'; ++c) t[i++] = {c, klasseCijfers};
    t[i++] = {'0', klasseCijfers};
    for (int c = 33; c <= 126; ++c) {
        const bool letterOfCijfer = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                    (c >= 'a' && c <= 'z');
        if (!letterOfCijfer) t[i++] = {static_cast<char>(c), klasseSpeciaal};
    }
    return t;
}

constexpr std::array<Symbool, aantalSymbolen> symbolen = bouwSymbolen();
static_assert(symbolen[93].teken == '~', "94 symbols, the special ones in code order");

}  // namespace

namespace intern {

// Every allowed symbol gets a weight of 1 to 20000, every other 0; the
// first symbol with the greatest weight wins (the first entry when none is
// allowed).
char kiesGewogenSymbool(int klassen) {
    std::uint32_t gewichten[aantalSymbolen] = {};
    for (std::size_t i = 0; i < aantalSymbolen; ++i) {
        const int klasse = symbolen[i].klasse;
        if ((klasse & klassen) != 0 && (klasse & klasseUitgesloten) == 0)
            gewichten[i] = geefWillekeurigGetal(20000) + 1;
    }
    std::size_t beste = 0;
    for (std::size_t i = 1; i < aantalSymbolen; ++i)
        if (gewichten[i] > gewichten[beste]) beste = i;
    return symbolen[beste].teken;
}

}  // namespace intern

int geefWillekeurigSymbool(char* symbool, int klassen) {
    if (!intern::bronIsKlaar()) return -1;
    *symbool = intern::kiesGewogenSymbool(klassen);
    return 0;
}

int isUitgeslotenSymbool(char teken) {
    for (const Symbool& s : symbolen)
        if (s.teken == teken && (s.klasse & klasseUitgesloten) != 0) return 1;
    return 0;
}

int controleerKlassen(const char* wachtwoord, int masker) {
    for (int klasse : {klasseCijfers, klasseSpeciaal, klasseHoofdletters, klasseKleineLetters}) {
        if ((masker & klasse) == 0) continue;
        bool gevonden = false;
        for (const char* p = wachtwoord; *p != '\0' && !gevonden; ++p)
            for (const Symbool& s : symbolen)
                if (s.teken == *p && (s.klasse & klasse) != 0) {
                    gevonden = true;
                    break;
                }
        if (!gevonden) return 1;
    }
    return 0;
}

}  // namespace WachtwoordGenerator
