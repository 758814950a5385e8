#include "desktop/support/berekenCRC32.h"

#include <zlib.h>

#include <algorithm>

uint32_t berekenCRC32(const void* bytes, size_t lengte) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* p = static_cast<const Bytef*>(bytes);
    // zlib takes the length as uInt: feed longer inputs in pieces.
    while (p && lengte > 0) {
        const uInt stuk = static_cast<uInt>(std::min<size_t>(lengte, 1u << 30));
        crc = crc32(crc, p, stuk);
        p += stuk;
        lengte -= stuk;
    }
    return static_cast<uint32_t>(crc);
}
