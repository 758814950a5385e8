/*
 * Holds one small integer state whose setters do nothing while vergrendeld is set; wissel obeys
 * that too, since it goes through zetStand.
 */
#include "desktop/support/drieStandVlag.h"

DrieStandVlag::DrieStandVlag(unsigned stand_) : stand(stand_ < 2 ? static_cast<int32_t>(stand_) : 3) {}

DrieStandVlag::DrieStandVlag(bool waarde, bool omkeren) : stand((waarde != omkeren) ? 1 : 0) {}

DrieStandVlag& DrieStandVlag::zetStand(int n) {
    if (vergrendeld) return *this;
    switch (n) {
        case 0:
        case 1:
        case 3: stand = n; break;
        // Toggling from the third state first gives 0, so repeated toggles run 3, 0, 1, 0.
        case 2: stand = (stand == 0) ? 1 : 0; break;
        default: stand = 0; break;
    }
    return *this;
}

DrieStandVlag& DrieStandVlag::zetStand(uint8_t n) {
    return zetStand(static_cast<int>(n));
}

void DrieStandVlag::zetAan() {
    if (!vergrendeld) stand = 1;
}

void DrieStandVlag::zetUit() {
    if (!vergrendeld) stand = 0;
}

int32_t DrieStandVlag::wissel() {
    zetStand(2);
    return stand;
}
