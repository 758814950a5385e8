// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial and final
// value all ones): the same value as zlib's crc32(0, ...).
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t berekenCRC32(const void* bytes, size_t lengte);
