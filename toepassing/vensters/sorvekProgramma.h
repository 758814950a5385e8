// The application object of the program: the store Sorvek with its main
// window. The store does not know the windows; this class makes and starts
// the main window for it. toepassing/main.cpp makes one of these.
#pragma once

#include "toepassing/sorvek.h"

class SorvekVenster;

class SorvekProgramma : public Sorvek {
protected:
    bool maakHoofdVenster() override;
    int startHoofdVenster() override;

private:
    // The window this object made (the base class knows it only as a
    // top-level window).
    SorvekVenster* venster = nullptr;
};
