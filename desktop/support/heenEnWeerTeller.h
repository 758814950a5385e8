// Index that walks 0, 1, ..., maximum and back down again, one step per call.
#pragma once

#include <cstdint>

class HeenEnWeerTeller {
public:
    // Value 0 (the maximum itself when it is negative), direction up.
    explicit HeenEnWeerTeller(int32_t maximum);
    // Returns the current value, then moves one step.
    int32_t volgende();

private:
    int32_t binnenBereik(int64_t v) const;

    int32_t minimum;
    int32_t maximum;
    int32_t waarde;
    bool omhoog;
    int32_t stap;
};
