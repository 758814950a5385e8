/*
 * Each call hands out the value held before the move and turns round on reaching a bound, so an
 * end value comes out once per turn: maximum 2 gives 0, 1, 2, 1, 0, 1.
 */
#include "desktop/support/heenEnWeerTeller.h"

HeenEnWeerTeller::HeenEnWeerTeller(int32_t maximum_)
    : minimum(0), maximum(maximum_), waarde(maximum_ < 0 ? maximum_ : 0), omhoog(true), stap(1) {}

int32_t HeenEnWeerTeller::binnenBereik(int64_t v) const {
    if (v < minimum) return minimum;
    if (v > maximum) return maximum;
    return static_cast<int32_t>(v);
}

int32_t HeenEnWeerTeller::volgende() {
    const int32_t huidig = waarde;
    if (omhoog) {
        // Added in 64 bits, so the sum cannot overflow before it is clamped.
        waarde = binnenBereik(static_cast<int64_t>(waarde) + stap);
        if (waarde == maximum) omhoog = false;
    } else if (static_cast<int64_t>(waarde) < static_cast<int64_t>(minimum) + stap) {
        waarde = minimum;
        omhoog = true;
    } else {
        waarde = binnenBereik(static_cast<int64_t>(waarde) - stap);
        if (waarde == minimum) omhoog = true;
    }
    return huidig;
}
