// What the program shows while a call of the credential store waits longer
// than a moment: the waiting window ("Waiting for the system's key ring")
// with a moving bar and a button that stops the wait.
#pragma once

#include "desktop/h/wachtVenster.h"
#include "desktop/platform/secretService.h"

class SleutelringWachter : public WachtVenster {
public:
    // The window's name, by which tests find it.
    static const char* const vensterNaam;

    SleutelringWachter() : WachtVenster(vensterNaam) {}

protected:
    wxString titel() const override;
    wxString tekst() const override;
};
