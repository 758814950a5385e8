// The main window, in its first form: a frame with a status bar that starts
// the opened database and closes it on the first close request.
#pragma once

#include <wx/frame.h>

class Sorvek;
class wxCloseEvent;

class SorvekVenster : public wxFrame {
    wxDECLARE_EVENT_TABLE();

public:
    SorvekVenster(wxWindow* ouder, wxWindowID id, const wxString& titel, const wxPoint& positie,
                  const wxSize& grootte, long stijl);
    ~SorvekVenster() override;

    // Starts the opened database: 1 when none is open, otherwise the result
    // of the application's startDatabase (0 or 1 ready, 2 database error).
    int start();

    // First close request with a database open: only the database closes.
    // Otherwise the window is destroyed. Never vetoes.
    void OnCloseWindow(wxCloseEvent& event);

private:
    Sorvek* app;
};
