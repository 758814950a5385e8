// Three-state flag: 0 off, 1 on, 3 the third state. Setting 2 toggles
// between off and on. While the lock is set no operation changes the state.
#pragma once

#include <cstdint>

class DrieStandVlag {
public:
    // 0 and 1 are kept, every higher number becomes 3.
    explicit DrieStandVlag(unsigned stand = 0);
    // waarde XOR omkeren: 0 or 1.
    DrieStandVlag(bool waarde, bool omkeren);

    // 0, 1 and 3 set that state; 2 toggles (1 when it was 0, else 0); any
    // other number gives 0. Nothing changes while locked.
    DrieStandVlag& zetStand(int n);
    DrieStandVlag& zetStand(uint8_t n);
    bool isStand(int n) const { return stand == n; }
    bool isAan() const { return stand == 1; }
    int32_t geefStand() const { return stand; }
    void zetAan();
    void zetUit();
    // Toggles as zetStand(2); returns the state afterwards.
    int32_t wissel();

    bool vergrendeld = false;

private:
    int32_t stand;
};
