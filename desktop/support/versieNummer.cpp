#include "desktop/support/versieNummer.h"

uint32_t VersieNummer::geefDeel(int index) const {
    if (index < 0 || index > 3) return 0;
    return (woord >> (8 * index)) & 0xFFu;
}

// Weight of major, minor and patch, in unsigned 32-bit arithmetic (it wraps
// for majors above 42).
uint32_t VersieNummer::gewicht() const {
    return geefDeel(0) * 100000000u + geefDeel(1) * 10000u + geefDeel(2) * 100u;
}

bool VersieNummer::isGelijk(const VersieNummer& ander) const {
    return gewicht() == ander.gewicht();
}

bool VersieNummer::isMinstens(const VersieNummer& ander) const {
    return gewicht() >= ander.gewicht();
}

uint32_t pakBytesInWoord(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return ((a & 0xFFu) << 24) | ((b & 0xFFu) << 16) | ((c & 0xFFu) << 8) | (d & 0xFFu);
}
