// The generator's mode text (WachtwoordGenerator::leesModus) on any bytes,
// and the pronounceable password made with an accepted mode: it has the
// asked length (first byte).
#include <cstring>
#include <vector>

#include "fuzz_hulp.h"
#include "passwordgenerator/wachtwoordGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t lengte) {
    if (lengte < 1) return 0;
    static const bool gezaaid = (WachtwoordGenerator::zetVastZaad(1), true);
    (void)gezaaid;
    const uint16_t n = static_cast<uint16_t>(data[0] % 40);
    std::string modus(reinterpret_cast<const char*>(data + 1), lengte - 1);
    int32_t paar[2] = {-7, -7};
    const int gelezen = WachtwoordGenerator::leesModus(modus.c_str(), paar);
    // The mode is at most four letters of "cClLnNsS" (a text ends at a NUL).
    const std::string tekst(modus.c_str());
    const bool geldig = tekst.size() <= 4 && tekst.find_first_not_of("cClLnNsS") == std::string::npos;
    FUZZ_EIS((gelezen == 0) == geldig, "mode accepted or refused wrongly");
    if (gelezen != 0) {
        FUZZ_EIS(paar[0] == -7 && paar[1] == -7, "refused mode changed its output");
        return 0;
    }
    FUZZ_EIS((paar[1] & ~paar[0]) == 0, "a required class that is not allowed");
    if (paar[0] == 0 || n == 0) return 0;
    std::vector<char> woord(n + 1u), afgebroken(18u * n + 1u);
    const int gemaakt = WachtwoordGenerator::maakUitspreekbaarWachtwoord(woord.data(), afgebroken.data(), n, n, paar[0]);
    FUZZ_EIS(gemaakt == n, "wrong length");
    FUZZ_EIS(std::strlen(woord.data()) == n, "text length differs from the result");
    return 0;
}
