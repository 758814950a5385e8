// One syllable of a pronounceable word, after FIPS PUB 181's syllable
// procedure: units are drawn at random and tested against the unit flags
// and the digram table; a syllable may hand its last unit or last two units
// on to the next syllable.
#include "passwordgenerator/wachtwoordGenerator.h"
#include "passwordgenerator/eenheden.h"
#include "passwordgenerator/generatorIntern.h"

#include <cstring>

namespace WachtwoordGenerator {

namespace {

// Units handed on to the next syllable: none, the first of the pair, or
// both (the second of the pair then becomes that syllable's first unit).
// Lives for the process, across words and calls.
int bewaardAantal = 0;
std::uint16_t bewaardPaar[2] = {0, 0};

int codeLengte(std::uint16_t e) {
    return static_cast<int>(std::strlen(eenheden[e].code));
}

// The placement test of a finished syllable (units 0 ... laatste).
bool illegalePlaatsing(const std::uint16_t* e, int laatste) {
    int klinkers = 0;
    for (int i = 0; i <= laatste; ++i) {
        if (i >= 1) {
            const bool klinkerNaMedeklinker =
                !isKlinker(e[i - 1]) && isKlinker(e[i]) &&
                !(heeftGeenEindSplitsing(e[i]) && i == laatste) && klinkers != 0;
            const bool drieMedeklinkers =
                i >= 2 && !isKlinker(e[i - 2]) && !isKlinker(e[i - 1]) && !isKlinker(e[i]);
            const bool drieKlinkers = i >= 2 && isKlinker(e[i - 2]) && isKlinker(e[i - 1]) &&
                                      isKlinker(e[i]) && !(isWisselKlinker(e[0]) && i == 2);
            if (klinkerNaMedeklinker || drieMedeklinkers || drieKlinkers) return true;
        }
        if (isKlinker(e[i]) && !(isWisselKlinker(e[0]) && i == 0 && laatste != 0)) ++klinkers;
    }
    return false;
}

}  // namespace

namespace intern {

void wisBewaardeEenheden() {
    bewaardAantal = 0;
    bewaardPaar[0] = bewaardPaar[1] = 0;
}

}  // namespace intern

char* maakLettergreep(char* lettergreep, std::uint16_t resterend, std::uint16_t* eenhedenUit,
                      std::uint16_t* laatsteIndex) {
    if (resterend == 0) {
        lettergreep[0] = '\0';
        *laatsteIndex = 0;
        return lettergreep;
    }
    // A pair whose first unit alone fills the room can never be followed
    // by a second unit: every attempt would fail for ever, so forget it.
    // The word builder never gets here; only a direct caller with a
    // shorter length than before can.
    if (bewaardAantal == 2 && codeLengte(bewaardPaar[1]) >= resterend) intern::wisBewaardeEenheden();

    std::uint16_t* eenheid = eenhedenUit;
    const int limiet = 4 * resterend + 34;
    const int vasthouden = bewaardAantal;
    int p = 0;
    std::size_t tekstLengte = 0;

    for (;;) {  // one syllable attempt
        bewaardAantal = vasthouden;
        lettergreep[0] = '\0';
        tekstLengte = 0;
        int klinkers = 0;
        p = 0;
        int over = resterend;  // length left
        bool meer = true;      // more units wanted
        int pogingen = 0;

        do {  // one position
            bool wilKlinker = false;
            bool gebroken;
            std::uint16_t kandidaat;
            int lengte;
            do {  // one candidate
                gebroken = false;
                if (bewaardAantal != 0) {
                    if (bewaardAantal == 2) {
                        eenheid[0] = bewaardPaar[1];
                        if (isKlinker(eenheid[0])) ++klinkers;
                        p = 1;
                        std::strcpy(lettergreep, eenheden[eenheid[0]].code);
                        tekstLengte = std::strlen(lettergreep);
                        over -= static_cast<int>(tekstLengte);
                    }
                    kandidaat = bewaardPaar[0];
                    bewaardAantal = 0;
                } else if (wilKlinker) {
                    kandidaat = willekeurigeKlinkers[geefWillekeurigGetal(aantalWillekeurigeKlinkers)];
                } else {
                    kandidaat = willekeurigeEenheden[geefWillekeurigGetal(aantalWillekeurigeEenheden)];
                }
                lengte = codeLengte(kandidaat);
                over -= lengte;
                if (over < 0) gebroken = true;

                if (p == 0) {
                    if (magNietBeginnen(kandidaat)) {
                        gebroken = true;
                    } else if (over == 0) {
                        if (isKlinker(kandidaat))
                            meer = false;
                        else
                            gebroken = true;
                    }
                } else {
                    const std::uint16_t vorige = eenheid[p - 1];
                    const std::int32_t d = digram(vorige, kandidaat);
                    if ((d & digramVerboden) || ((d & digramBreek) && klinkers == 0) ||
                        ((d & digramEinde) && klinkers == 0 && !isKlinker(kandidaat)))
                        gebroken = true;

                    if (p == 1) {
                        if (d & digramNietBegin) gebroken = true;
                    } else {
                        const std::uint16_t daarvoor = eenheid[p - 2];
                        const std::int32_t dVorige = digram(daarvoor, vorige);
                        if ((p == 2 && (d & digramBegin) && isWisselKlinker(eenheid[0])) ||
                            ((d & digramNietEinde) && over == 0) ||
                            ((d & digramBreek) && (dVorige & digramNietEinde)) ||
                            ((d & digramPrefix) && !isKlinker(daarvoor)))
                            gebroken = true;

                        if (!gebroken && isKlinker(kandidaat) &&
                            (over > 0 || !heeftGeenEindSplitsing(vorige))) {
                            if (klinkers > 1 && isKlinker(vorige)) {
                                gebroken = true;
                            } else if (klinkers != 0 && !isKlinker(vorige)) {
                                if (dVorige & digramNietEinde) {
                                    gebroken = true;
                                } else {
                                    bewaardAantal = 1;
                                    bewaardPaar[0] = kandidaat;
                                    meer = false;
                                }
                            }
                        }
                    }

                    if (!gebroken && meer) {
                        if ((klinkers != 0 && heeftGeenEindSplitsing(kandidaat) && over == 0 &&
                             !isKlinker(vorige)) ||
                            (d & digramEinde) || over == 0) {
                            meer = false;
                        } else if (klinkers != 0) {
                            if ((d & digramBegin) && p > 1 && !(klinkers == 1 && isKlinker(vorige))) {
                                bewaardAantal = 2;
                                bewaardPaar[0] = kandidaat;
                                bewaardPaar[1] = vorige;
                                meer = false;
                            } else if (d & digramBreek) {
                                bewaardAantal = 1;
                                bewaardPaar[0] = kandidaat;
                                meer = false;
                            }
                        } else if (d & digramSuffix) {
                            wilKlinker = true;
                        }
                    }
                }
                ++pogingen;
                if (gebroken) over += lengte;
            } while (gebroken && pogingen <= limiet);

            if (pogingen > limiet) break;  // the syllable is broken

            if (isKlinker(kandidaat) && (p > 0 || !isWisselKlinker(kandidaat))) ++klinkers;
            switch (bewaardAantal) {
                case 0:
                    eenheid[p] = kandidaat;
                    std::strcpy(lettergreep + tekstLengte, eenheden[kandidaat].code);
                    tekstLengte += static_cast<std::size_t>(lengte);
                    break;
                case 1:
                    --p;
                    break;
                default: {  // 2: the previous unit leaves this syllable too
                    const int vorigeLengte = codeLengte(eenheid[p - 1]);
                    tekstLengte -= static_cast<std::size_t>(vorigeLengte);
                    lettergreep[tekstLengte] = '\0';
                    over += vorigeLengte;
                    p -= 2;
                    break;
                }
            }
            ++p;
        } while (pogingen <= limiet && meer);

        if (pogingen <= limiet && p > 0 && !illegalePlaatsing(eenheid, p - 1)) break;
    }

    *laatsteIndex = static_cast<std::uint16_t>(p - 1);
    return lettergreep;
}

}  // namespace WachtwoordGenerator
