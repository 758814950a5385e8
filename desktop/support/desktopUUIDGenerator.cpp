/*
 * Copies at most grootte bytes of a new UUID text into the caller's buffer, adding no terminating
 * zero.
 */
#include "desktop/support/desktopUUIDGenerator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "desktop/platform/uuidTekst.h"

void DesktopUUIDGenerator::maakUUID(char* buffer, size_t grootte) {
    if (!buffer) return;
    const std::string tekst = SorvekPlatform::maakUUIDTekst();
    std::memcpy(buffer, tekst.data(), std::min(grootte, tekst.size()));
}
