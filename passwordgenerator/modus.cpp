// The generator's mode text: which character classes a password may use
// and which it must contain.
#include "passwordgenerator/wachtwoordGenerator.h"

#include <cstring>

namespace WachtwoordGenerator {

int leesModus(const char* modus, std::int32_t paar[2]) {
    if (std::strlen(modus) > 4) return -1;
    std::int32_t klassen = 0;
    std::int32_t verplicht = 0;
    for (const char* p = modus; *p != '\0'; ++p) {
        std::int32_t klasse;
        switch (*p) {
            case 'c': case 'C': klasse = klasseHoofdletters; break;
            case 'l': case 'L': klasse = klasseKleineLetters; break;
            case 'n': case 'N': klasse = klasseCijfers; break;
            case 's': case 'S': klasse = klasseSpeciaal; break;
            default: return -1;
        }
        // A set of class bits: a letter given twice names its class once.
        klassen |= klasse;
        if (*p >= 'A' && *p <= 'Z') verplicht |= klasse;
    }
    paar[0] = klassen;
    paar[1] = verplicht;
    return 0;
}

}  // namespace WachtwoordGenerator
