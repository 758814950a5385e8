/*
 * Keeps the checksum it returns, and yields 0 for a buffer whose data pointer is null.
 */
#include "desktop/support/crc32Waarde.h"

#include "desktop/support/berekenCRC32.h"
#include "desktop/support/tekstBuffer.h"

uint32_t CRC32Waarde::bereken(const TekstBuffer& buffer) {
    waarde = buffer.geefData() ? berekenCRC32(buffer.geefData(), static_cast<size_t>(buffer.geefCapaciteit())) : 0;
    return waarde;
}
