// Description of the processor the program runs on, bound to its RTOS.
#pragma once

#include <cstdint>

class VelmoraRTOS;

class VelmoraMicrocontroller {
public:
    VelmoraMicrocontroller(VelmoraRTOS* rtos_, uint32_t klokFrequentie_) : rtos(rtos_), klokFrequentie(klokFrequentie_) {}
    virtual ~VelmoraMicrocontroller() = default;

    // accumulator = a * b + accumulator (16-bit).
    virtual void vermenigvuldigOptellen(int16_t a, int16_t b, int16_t* accumulator) = 0;
    // accumulator = a * b + accumulator (single precision).
    virtual void vermenigvuldigOptellenKomma(float a, float b, float* accumulator) = 0;
    virtual void slaap() = 0;
    virtual void wordWakker() = 0;

    uint32_t geefKlokFrequentie() const { return klokFrequentie; }

protected:
    VelmoraRTOS* rtos;        // not owned
    uint32_t klokFrequentie;  // Hz
};

// Registers the process-wide current processor (not owned).
void zetHuidigeProcessor(VelmoraMicrocontroller* processor);
