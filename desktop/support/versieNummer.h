// A version packed into one 32-bit word; bytes from the lowest: major,
// minor, patch and the build letter.
#pragma once

#include <cstdint>

class VersieNummer {
public:
    explicit VersieNummer(uint32_t woord_ = 0) : woord(woord_) {}

    uint32_t geefWoord() const { return woord; }
    // 0 major, 1 minor, 2 patch, 3 build letter; any other index 0.
    uint32_t geefDeel(int index) const;
    // Compare major, minor and patch; the build letter takes no part.
    bool isGelijk(const VersieNummer& ander) const;
    bool isMinstens(const VersieNummer& ander) const;

private:
    uint32_t gewicht() const;

    uint32_t woord;
};

// a * 2^24 + b * 2^16 + c * 2^8 + d, each argument taken as one byte.
uint32_t pakBytesInWoord(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
