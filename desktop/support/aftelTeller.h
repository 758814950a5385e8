// Countdown counter from a maximum down to its bottom (0). A repeating
// counter reports every time it reaches the bottom and then starts again at
// the top; a holding counter reports once (or, in report mode 1, on every
// further tick) and stays just above the bottom. It can be switched off.
#pragma once

#include <cstdint>

class AftelTeller {
public:
    // Maximum and value count - 1 (in 32 bits: count 0 gives 4294967295).
    // herhalen false makes a holding counter; rapportModus 1 reports every
    // tick after expiry. The counter starts enabled.
    AftelTeller(int aantal, bool herhalen, int rapportModus);

    uint32_t geefMaximum() const { return maximum; }
    bool isUitgeschakeld() const { return (vlaggen & uitgeschakeld) != 0; }
    bool isIngeschakeld() const { return !isUitgeschakeld(); }

    // Maximum = minimum + n - 1, at least minimum + 1; value = maximum;
    // expiry bookkeeping cleared. The on/off state is kept.
    void zetAantal(unsigned n);
    // Value = maximum; expiry bookkeeping cleared. The on/off state is kept.
    void herstart();
    // One tick; true when this tick counts as expiry. A disabled counter
    // answers false and keeps its value.
    bool tik();
    // na false: waarde = the value before the tick; true: after it. The value
    // is written also when the counter is disabled.
    bool tikMetWaarde(uint32_t& waarde, bool na);
    // true enables, false disables; the value is not touched.
    void schakel(bool aan);

    uint32_t geefWaarde() const { return waarde; }

private:
    // Flag bits of the flag word.
    static constexpr uint32_t vasthouden = 1u << 0;        // holding counter
    static constexpr uint32_t elkeTikMelden = 1u << 1;     // report mode 1
    static constexpr uint32_t verlopenGemeld = 1u << 2;    // expiry reported (holding)
    static constexpr uint32_t uitgeschakeld = 1u << 3;
    static constexpr uint32_t bodemBereikt = 1u << 4;
    static constexpr uint32_t bodemOpnieuwBereikt = 1u << 5;

    void naarBoven();

    uint32_t minimum;
    uint32_t maximum;
    uint32_t waarde;
    uint32_t vlaggen;
};
