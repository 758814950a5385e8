/*
 * Adds a product to the caller's accumulator in place, in 16-bit or single-precision arithmetic;
 * with a null accumulator both calls do nothing.
 */
#include "desktop/support/intelProcessor.h"

void IntelProcessor::vermenigvuldigOptellen(int16_t a, int16_t b, int16_t* accumulator) {
    if (!accumulator) return;
    // Computed unsigned so the 16-bit wrap-around is defined.
    const uint32_t som = static_cast<uint32_t>(a * b) + static_cast<uint16_t>(*accumulator);
    *accumulator = static_cast<int16_t>(static_cast<uint16_t>(som));
}

void IntelProcessor::vermenigvuldigOptellenKomma(float a, float b, float* accumulator) {
    if (accumulator) *accumulator = a * b + *accumulator;
}
