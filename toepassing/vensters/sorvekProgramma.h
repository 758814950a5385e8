// The application object of the program: the store Sorvek with its main
// window. The store does not know the windows; this class makes and starts
// the main window for it. toepassing/main.cpp makes one of these.
#pragma once

#include <type_traits>  // used by wx/weakref.h without including it

#include <wx/weakref.h>

#include "toepassing/sorvek.h"

class SorvekVenster;

class SorvekProgramma : public Sorvek {
protected:
    bool maakHoofdVenster() override;
    int startHoofdVenster() override;
    // A request to end closes through the main window
    // (SorvekVenster::sluitOpVerzoek).
    bool sluitOpVerzoek() override;
    // Without the display the window's settings are written first.
    void bewaarZonderScherm() override;

private:
    // The window this object made (the base class knows it only as a
    // top-level window); empty once the toolkit has destroyed it.
    wxWeakRef<SorvekVenster> venster;
};
