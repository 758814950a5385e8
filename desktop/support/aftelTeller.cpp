/*
 * Counts down one step per tick, with mode, on/off state and expiry history packed in one flag
 * word. The other ways to tick or reset go through tik and naarBoven, which clears the history but
 * keeps the mode and on/off bits.
 */
#include "desktop/support/aftelTeller.h"

#include <algorithm>

AftelTeller::AftelTeller(int aantal, bool herhalen, int rapportModus)
    : minimum(0),
      maximum(static_cast<uint32_t>(aantal) - 1u),
      waarde(maximum),
      vlaggen((herhalen ? 0u : vasthouden) | (rapportModus == 1 ? elkeTikMelden : 0u)) {}

// Back to the top with the expiry bookkeeping cleared.
void AftelTeller::naarBoven() {
    waarde = std::max(maximum, minimum);
    vlaggen &= ~(verlopenGemeld | bodemBereikt | bodemOpnieuwBereikt);
}

void AftelTeller::zetAantal(unsigned n) {
    // With minimum 0, n = 5 gives 4, while n = 1 gives 0 and is raised to 1.
    maximum = minimum + n - 1u;
    if (maximum < minimum + 1u) maximum = minimum + 1u;
    naarBoven();
}

void AftelTeller::herstart() {
    naarBoven();
}

bool AftelTeller::tik() {
    if (isUitgeschakeld()) return false;
    const uint32_t oud = waarde;
    waarde = oud - 1u;
    // Replaces the value that wrapped below the bottom: a repeating counter of 3 runs 2, 1, 0, 2.
    if (oud == minimum) naarBoven();
    if (waarde != minimum) return false;

    if (vlaggen & bodemBereikt) vlaggen |= bodemOpnieuwBereikt;
    vlaggen |= bodemBereikt;
    if (!(vlaggen & vasthouden)) return true;

    // Holding: stay one above the bottom, so every further tick reaches it.
    waarde = minimum + 1u;
    if ((vlaggen & verlopenGemeld) && !(vlaggen & elkeTikMelden)) return false;
    vlaggen |= verlopenGemeld;
    return true;
}

bool AftelTeller::tikMetWaarde(uint32_t& uit, bool na) {
    if (!na) uit = waarde;
    const bool verlopen = tik();
    if (na) uit = waarde;
    return verlopen;
}

void AftelTeller::schakel(bool aan) {
    if (aan)
        vlaggen &= ~uitgeschakeld;
    else
        vlaggen |= uitgeschakeld;
}
