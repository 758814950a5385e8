// Seed choice for the scrambler: a given seed, or a value of the runtime
// library's random generator when the seed is 0.
#pragma once

#include <cstdint>

// The seed itself when it is not 0; otherwise the next rand() value (0 to
// RAND_MAX). The generator is never seeded, so a process sees the runtime
// library's fixed default sequence.
uint32_t kiesZaad(uint32_t zaad);
