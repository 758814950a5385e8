// One CRC-32 value.
#pragma once

#include <cstdint>

class TekstBuffer;

class CRC32Waarde {
public:
    explicit CRC32Waarde(uint32_t waarde_ = 0) : waarde(waarde_) {}
    // The CRC-32 of the buffer's whole storage (its capacity in bytes, not
    // just the text).
    explicit CRC32Waarde(const TekstBuffer& buffer) { bereken(buffer); }

    uint32_t bereken(const TekstBuffer& buffer);
    void wis() { waarde = 0; }
    void kopieer(const CRC32Waarde& ander) { waarde = ander.waarde; }
    bool isGelijk(const CRC32Waarde& ander) const { return waarde == ander.waarde; }
    bool operator==(const CRC32Waarde& ander) const { return isGelijk(ander); }
    uint32_t geefWaarde() const { return waarde; }

private:
    uint32_t waarde = 0;
};
