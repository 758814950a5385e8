// Pronounceable passwords after FIPS PUB 181: a word built from syllables,
// with its hyphenated form, and optional numerals, special symbols and
// capitals put into the syllables.
#include "passwordgenerator/wachtwoordGenerator.h"
#include "passwordgenerator/eenheden.h"
#include "passwordgenerator/generatorIntern.h"

#include <cstring>
#include <new>

namespace WachtwoordGenerator {

namespace {

// The spoken name of a digit or special symbol, used in the hyphenated
// form; nullptr for a letter.
const char* symboolNaam(char teken) {
    static const char* const cijfers[10] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                            "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    static const char* const van33tot47[15] = {
        "EXCLAMATION_POINT", "QUOTATION_MARK", "CROSSHATCH", "DOLLAR_SIGN", "PERCENT_SIGN",
        "AMPERSAND", "APOSTROPHE", "LEFT_PARENTHESIS", "RIGHT_PARENTHESIS", "ASTERISK",
        "PLUS_SIGN", "COMMA", "HYPHEN", "PERIOD", "SLASH"};
    static const char* const van58tot64[7] = {"COLON", "SEMICOLON", "LESS_THAN", "EQUAL_SIGN",
                                              "GREATER_THAN", "QUESTION_MARK", "AT_SIGN"};
    static const char* const van91tot96[6] = {"LEFT_BRACKET", "BACKSLASH", "RIGHT_BRACKET",
                                              "CIRCUMFLEX", "UNDERSCORE", "GRAVE"};
    static const char* const van123tot126[4] = {"LEFT_BRACE", "VERTICAL_BAR", "RIGHT_BRACE",
                                                "TILDE"};
    const int c = static_cast<unsigned char>(teken);
    if (c >= '0' && c <= '9') return cijfers[c - '0'];
    if (c >= 33 && c <= 47) return van33tot47[c - 33];
    if (c >= 58 && c <= 64) return van58tot64[c - 58];
    if (c >= 91 && c <= 96) return van91tot96[c - 91];
    if (c >= 123 && c <= 126) return van123tot126[c - 123];
    return nullptr;
}

// Two neighbours form an illegal pair, or three neighbours are all vowels
// (the first not an alternate vowel) or all not vowels.
bool ongeschiktWoord(const std::uint16_t* e, int aantal) {
    for (int i = 0; i < aantal; ++i) {
        if (i != 0 && (digram(e[i - 1], e[i]) & digramVerboden)) return true;
        if (i >= 2) {
            if (isKlinker(e[i - 2]) && !isWisselKlinker(e[i - 2]) && isKlinker(e[i - 1]) &&
                isKlinker(e[i]))
                return true;
            if (!isKlinker(e[i - 2]) && !isKlinker(e[i - 1]) && !isKlinker(e[i])) return true;
        }
    }
    return false;
}

// A first syllable with at most one vowel and no normal vowel (an
// alternate vowel in its first place is not normal).
bool heeftBeginY(const std::uint16_t* e, int laatste) {
    int klinkers = 0;
    int normaal = 0;
    for (int i = 0; i <= laatste; ++i) {
        if (!isKlinker(e[i])) continue;
        ++klinkers;
        if (!isWisselKlinker(e[i]) || i > 0) ++normaal;
    }
    return klinkers <= 1 && normaal == 0;
}

// A last syllable with exactly one vowel that ends in a unit with no final
// split.
bool heeftEindSplitsing(const std::uint16_t* e, int laatste) {
    int klinkers = 0;
    for (int i = 0; i <= laatste; ++i)
        if (isKlinker(e[i])) ++klinkers;
    return klinkers == 1 && heeftGeenEindSplitsing(e[laatste]);
}

// Puts a random numeral or special symbol into the syllable (its only
// character, or its second one when it has two or three). False when the
// syllable is too long to receive one.
bool vervangTeken(char* greep, int lengte, int klasse) {
    if (lengte > 3) return false;
    greep[lengte == 1 ? 0 : 1] = intern::kiesGewogenSymbool(klasse);
    return true;
}

}  // namespace

int maakUitspreekbaarWoord(char* woord, char* afgebroken, std::uint16_t n, int klassen,
                           std::vector<std::uint16_t>* eenhedenUit) {
    std::vector<std::uint16_t> woordEenheden;
    std::vector<std::uint16_t> greepEenheden;
    std::vector<char> greep;
    try {
        woordEenheden.assign(n + 1u, 0);
        greepEenheden.assign(n + 1u, 0);
        greep.assign(2u * (n + 1u), '\0');
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (eenhedenUit != nullptr) eenhedenUit->clear();
    woord[0] = '\0';
    afgebroken[0] = '\0';
    if (n == 0) return 0;
    if (!intern::bronIsKlaar()) return -1;

    const int limiet = 4 * n + 34;
    int woordLengte = 0;
    int woordAantalEenheden = 0;
    bool opnieuw;
    do {  // start of a word
        opnieuw = false;
        woordLengte = 0;
        woordAantalEenheden = 0;
        int pogingen = 0;
        std::size_t afgebrokenLengte = 0;
        woord[0] = '\0';
        afgebroken[0] = '\0';

        while (woordLengte < n) {
            std::uint16_t laatste = 0;
            maakLettergreep(greep.data(), static_cast<std::uint16_t>(n - woordLengte),
                            greepEenheden.data(), &laatste);
            const int greepLengte = static_cast<int>(std::strlen(greep.data()));
            std::memcpy(woordEenheden.data() + woordAantalEenheden, greepEenheden.data(),
                        (laatste + 1u) * sizeof(std::uint16_t));

            const bool afgewezen =
                ongeschiktWoord(woordEenheden.data(), woordAantalEenheden + laatste + 1) ||
                (woordLengte == 0 && heeftBeginY(greepEenheden.data(), laatste)) ||
                (woordLengte + greepLengte == n && heeftEindSplitsing(greepEenheden.data(), laatste));

            if (!afgewezen) {
                const std::uint32_t r = geefWillekeurigGetal(2);
                bool vervangen = false;
                if ((klassen & klasseCijfers) && r == 0)
                    vervangen = vervangTeken(greep.data(), greepLengte, klasseCijfers);
                if ((klassen & klasseSpeciaal) && r == 1)
                    vervangen = vervangTeken(greep.data(), greepLengte, klasseSpeciaal);
                if ((klassen & klasseHoofdletters) && !vervangen && geefWillekeurigGetal(2) == 1) {
                    const char eerste = greep[0];
                    const char hoofdletter = static_cast<char>(eerste - 'a' + 'A');
                    if (eerste >= 'a' && eerste <= 'z' && !isUitgeslotenSymbool(hoofdletter))
                        greep[0] = hoofdletter;
                }

                std::memcpy(woord + woordLengte, greep.data(), static_cast<std::size_t>(greepLengte) + 1);
                if (woordLengte != 0) afgebroken[afgebrokenLengte++] = '-';
                const char* naam = greepLengte == 1 ? symboolNaam(greep[0]) : nullptr;
                const char* deel = naam != nullptr ? naam : greep.data();
                const std::size_t deelLengte = std::strlen(deel);
                std::memcpy(afgebroken + afgebrokenLengte, deel, deelLengte + 1);
                afgebrokenLengte += deelLengte;

                woordLengte += static_cast<int>(greepLengte);
                woordAantalEenheden += laatste + 1;
            }
            if (++pogingen > limiet) {
                opnieuw = true;
                break;
            }
        }
    } while (opnieuw);

    if (eenhedenUit != nullptr)
        eenhedenUit->assign(woordEenheden.begin(), woordEenheden.begin() + woordAantalEenheden);
    return woordLengte;
}

int maakUitspreekbaarWachtwoord(char* woord, char* afgebroken, std::uint16_t min,
                                std::uint16_t max, int klassen) {
    if (max < min || min >= 256 || max >= 256) return -1;
    if (max == 0) {
        woord[0] = '\0';
        afgebroken[0] = '\0';
        return 0;
    }
    if (!intern::bronIsKlaar()) return -1;
    const auto n = static_cast<std::uint16_t>(min + geefWillekeurigGetal(max - min + 1u));
    return maakUitspreekbaarWoord(woord, afgebroken, n, klassen);
}

}  // namespace WachtwoordGenerator
