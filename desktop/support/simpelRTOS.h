// The RTOS description of a desktop process: no real-time system at all.
#pragma once

#include "desktop/support/velmoraRTOS.h"

// Lets the process present an RTOS while nothing is scheduled: the operations are empty and
// starting or stopping reports success.
class SimpelRTOS : public VelmoraRTOS {
public:
    SimpelRTOS(uint64_t tikFrequentie_, uint64_t geheugen_) : VelmoraRTOS(tikFrequentie_, geheugen_) {}

    void initialiseer() override {}
    bool startPlanner() override { return true; }
    bool stopPlanner() override { return true; }
    void schakelOnderbrekingenUit() override {}
    void meldStatus(uint16_t) override {}
    void schakelOnderbrekingenIn() override {}
    void geefTijdAf() override {}
    uint16_t maakTaak(uint32_t taak, uint32_t prioriteit, uint32_t stapel) override;
    // Ignores its arguments; the fixed 1 is what maakTaak passes to meldStatus and returns.
    uint16_t reserveerTaak(uint32_t, uint32_t, uint32_t) override { return 1; }
    int32_t geefMaximumTaken() override { return 32767; }
};
