/*
 * Makes the main window and passes the store's start, close and save calls on to it. The window is
 * held by a weak reference, so each call checks it first and does without the window before it is
 * made or after it is destroyed.
 */
#include "toepassing/vensters/sorvekProgramma.h"

#include <wx/utils.h>

#include "toepassing/vensters/sorvekVenster.h"

bool SorvekProgramma::maakHoofdVenster() {
    venster = new SorvekVenster(nullptr, wxID_ANY, "Sorvek", wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE);
    // Handles pending events with user input disabled, before the window is registered and shown.
    wxSafeYield(nullptr, false);
    zetHoofdVenster(venster, true);
    return venster->Show();
}

int SorvekProgramma::startHoofdVenster() { return venster ? venster->start() : 0; }

bool SorvekProgramma::sluitOpVerzoek() {
    if (!venster) return Sorvek::sluitOpVerzoek();
    // Exit closed it already: the main loop ends with it.
    if (venster->IsBeingDeleted()) return true;
    return venster->sluitOpVerzoek();
}

void SorvekProgramma::bewaarZonderScherm() {
    if (venster) venster->bewaarZonderScherm();
    Sorvek::bewaarZonderScherm();
}
