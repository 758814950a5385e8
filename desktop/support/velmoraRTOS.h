// Description of the real-time system a processor runs under. The desktop
// program only builds and registers one (SimpelRTOS); nothing calls its
// operations.
#pragma once

#include <cstdint>

class VelmoraRTOS {
public:
    VelmoraRTOS(uint64_t tikFrequentie_, uint64_t geheugen_) : tikFrequentie(tikFrequentie_), geheugen(geheugen_) {}

    virtual void initialiseer() = 0;
    virtual bool startPlanner() = 0;
    virtual bool stopPlanner() = 0;
    virtual void schakelOnderbrekingenUit() = 0;
    virtual void meldStatus(uint16_t status) = 0;
    virtual void schakelOnderbrekingenIn() = 0;
    virtual void geefTijdAf() = 0;
    // Creates a task: reserves it, reports the result and returns it.
    virtual uint16_t maakTaak(uint32_t taak, uint32_t prioriteit, uint32_t stapel) = 0;
    virtual uint16_t reserveerTaak(uint32_t taak, uint32_t prioriteit, uint32_t stapel) = 0;
    virtual int32_t geefMaximumTaken() = 0;
    virtual ~VelmoraRTOS() = default;

protected:
    uint64_t tikFrequentie;
    uint64_t geheugen;
};

// Registers the process-wide current RTOS (not owned).
void zetHuidigeRTOS(VelmoraRTOS* rtos);
