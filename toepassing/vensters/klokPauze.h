// The auto-logout clock stands still while a command's dialogs are open, so
// it cannot lock the accounts under them; it runs on when the command ends,
// on every path.
#pragma once

#include "toepassing/vensters/sorvekVenster.h"

class KlokPauze {
public:
    explicit KlokPauze(SorvekVenster& v) : venster(v) { venster.pauzeerAutoLogout(); }
    ~KlokPauze() { venster.hervatAutoLogout(); }
    KlokPauze(const KlokPauze&) = delete;
    KlokPauze& operator=(const KlokPauze&) = delete;

private:
    SorvekVenster& venster;
};
