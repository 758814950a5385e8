// What the program shows while it waits longer than a moment for something
// outside it: a small window over the main window that says what it waits
// for, with a moving bar and a button "Stop waiting" (Escape and the close
// box do the same). Meanwhile the event loop keeps running, so every window
// is painted and timers fire; every other window takes no input until the
// wait ends. A subclass gives the title and the text. A request to end
// the program (a signal) that comes during the wait stops it as Stop does.
#pragma once

#include <wx/string.h>

#include <memory>

#include "desktop/platform/wachter.h"

class wxDialog;
class wxGauge;
class wxWindowDisabler;

class WachtVenster : public SorvekPlatform::Wachter {
public:
    ~WachtVenster() override;
    WachtVenster(const WachtVenster&) = delete;
    WachtVenster& operator=(const WachtVenster&) = delete;

    // Shows the window at its first call, moves the bar and runs the
    // pending events; false once the user stopped waiting.
    bool wachtNog() override;
    void klaar() override;

protected:
    // `naam` is the window's name, by which tests find it.
    explicit WachtVenster(const char* naam);
    // Asked each time the window is shown, in the language then in use.
    virtual wxString titel() const = 0;
    virtual wxString tekst() const = 0;

private:
    void toon();

    const char* naam;
    std::unique_ptr<wxDialog> venster;
    wxGauge* balk = nullptr;
    std::unique_ptr<wxWindowDisabler> uitgeschakeld;
    bool gestopt = false;
    long long laatstePuls = 0;
    // The signals received before this wait began (AfsluitSignalen).
    int signalenBijBegin = 0;
};
