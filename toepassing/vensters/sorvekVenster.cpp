#include "toepassing/vensters/sorvekVenster.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "toepassing/sorvek.h"

wxBEGIN_EVENT_TABLE(SorvekVenster, wxFrame)
    EVT_CLOSE(SorvekVenster::OnCloseWindow)
wxEND_EVENT_TABLE()

SorvekVenster::SorvekVenster(wxWindow* ouder, wxWindowID id, const wxString& titel,
                             const wxPoint& positie, const wxSize& grootte, long stijl)
    : wxFrame(ouder, id, titel, positie, grootte, stijl), app(&wxGetApp()) {
    CreateStatusBar(2);
}

SorvekVenster::~SorvekVenster() { app->bewaarVensterGeometrie(); }

int SorvekVenster::start() {
    if (!app->isDBOpen()) {
        wxLogMessage("%s", _("No database was opened."));
        SetStatusText(_("No database was opened."), 0);
        return 1;
    }
    const int resultaat = app->startDatabase();
    if (resultaat == 0 || resultaat == 1) {
        SetStatusText(_("Sorvek is ready. Please unlock the opened file."), 0);
        SetStatusText(app->geefDBOmschrijving(true), 1);
    } else if (resultaat == 2) {
        wxLogError("%s", _("A database error was encountered. A new database must be used or the "
                           "current database file must be repaired."));
        SetStatusText(_("Sorvek has encountered an error. Repair the database."), 0);
    }
    return resultaat;
}

void SorvekVenster::OnCloseWindow(wxCloseEvent& event) {
    if (app->isDBOpen()) {
        app->stopDatabase();
        app->sluitDB();
        SetStatusText(_("No database was opened."), 0);
        SetStatusText(app->geefDBOmschrijving(true), 1);
        return;
    }
    Destroy();
}
