// What the program shows while a call of the credential store waits longer
// than a moment: a small window over the main window ("Waiting for the
// system's key ring") with a moving bar and a button that stops the wait.
// Meanwhile the event loop keeps running, so every window is painted and
// timers fire; every other window takes no input until the wait ends.
#pragma once

#include <memory>

#include "desktop/platform/secretService.h"

class wxDialog;
class wxGauge;
class wxWindow;
class wxWindowDisabler;

class SleutelringWachter : public SorvekPlatform::SecretServiceOpslag::Wachter {
public:
    // The window's name, by which tests find it.
    static const char* const vensterNaam;

    SleutelringWachter();
    ~SleutelringWachter() override;
    SleutelringWachter(const SleutelringWachter&) = delete;
    SleutelringWachter& operator=(const SleutelringWachter&) = delete;

    bool wachtNog() override;
    void klaar() override;

private:
    void toon();

    std::unique_ptr<wxDialog> venster;
    wxGauge* balk = nullptr;
    std::unique_ptr<wxWindowDisabler> uitgeschakeld;
    bool gestopt = false;
    long long laatstePuls = 0;
};
