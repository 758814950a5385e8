/*
 * Seed 0 advances the shared rand() sequence and may still yield 0.
 */
#include "desktop/support/kiesZaad.h"

#include <cstdlib>

uint32_t kiesZaad(uint32_t zaad) {
    return zaad != 0 ? zaad : static_cast<uint32_t>(std::rand());
}
