#include "toepassing/vensters/sorvekProgramma.h"

#include <wx/utils.h>

#include "toepassing/vensters/sorvekVenster.h"

bool SorvekProgramma::maakHoofdVenster() {
    hoofdVenster = new SorvekVenster(nullptr, wxID_ANY, "Sorvek", wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE);
    wxSafeYield(nullptr, false);
    zetHoofdVenster(hoofdVenster, true);
    return hoofdVenster->Show();
}

int SorvekProgramma::startHoofdVenster() { return hoofdVenster ? hoofdVenster->start() : 0; }
