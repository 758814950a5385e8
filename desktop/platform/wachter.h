// What the program does while it waits longer than a moment for something
// outside it (the system's key ring, a version-control client): a waiter,
// installed by the layer with the user interface, keeps the program's
// windows alive between short slices of the wait, shows what is waited for
// and lets the user stop waiting.
#pragma once

namespace SorvekPlatform {

class Wachter {
public:
    virtual ~Wachter() = default;
    // Called again and again (about every 20 ms) while the wait goes on;
    // false when the user stopped waiting.
    virtual bool wachtNog() = 0;
    // The wait that called wachtNog has ended (answered, given up or
    // stopped).
    virtual void klaar() = 0;
};

}  // namespace SorvekPlatform
