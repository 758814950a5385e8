// The desktop processor: 1 GHz, bound to the process's RTOS description.
#pragma once

#include "desktop/support/velmoraMicrocontroller.h"

class IntelProcessor : public VelmoraMicrocontroller {
public:
    explicit IntelProcessor(VelmoraRTOS* rtos_) : VelmoraMicrocontroller(rtos_, 1000000000u) {}

    void vermenigvuldigOptellen(int16_t a, int16_t b, int16_t* accumulator) override;
    void vermenigvuldigOptellenKomma(float a, float b, float* accumulator) override;
    void slaap() override {}
    void wordWakker() override {}
};
