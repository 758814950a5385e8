// The main window's command that shows the log book of the open database.
// A removal that the viewer leaves pending stays the database's pending
// change, for the window's Undo and Commit.
#include "toepassing/vensters/sorvekVenster.h"

#include "toepassing/sorvek.h"
#include "toepassing/vensters/logboekWeergaveDialoog.h"

void SorvekVenster::OnToonLogboekIDClick(wxCommandEvent& event) {
    if (!app->isDBOpen()) return;
    LogboekWeergaveDialoog dialoog(this, app, LogboekWeergaveDialoog::ID_LOGBOEKWEERGAVEDIALOOG,
                                   _("The database logbook entries"), wxDefaultPosition, wxDefaultSize,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER);
    dialoog.ShowModal();
}
