// Read-only viewer for the remarks of one account. The text lives only in
// the viewer's text control; the user can select and copy it. The viewer
// stays open while the auto-logout clock runs, so it must give up the
// remarks when the accounts lock: the main window calls sluitAlle() on
// every lock.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxTextCtrl;

class ToonKommentaarDialoog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ToonKommentaarDialoog);
    wxDECLARE_EVENT_TABLE();

public:
    enum { ID_TOONKOMMENTAARDIALOOG = 10000, ID_PANEEL = 10001, ID_TEKST = 10002 };

    // The object without its window (the toolkit's dynamic creation).
    ToonKommentaarDialoog();
    ToonKommentaarDialoog(wxWindow* ouder, const wxString& kommentaar, wxWindowID id = ID_TOONKOMMENTAARDIALOOG,
                          const wxString& titel = wxGetTranslation("Comment"),
                          const wxPoint& positie = wxDefaultPosition, const wxSize& grootte = wxSize(400, 300),
                          long stijl = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                       wxTAB_TRAVERSAL);
    ~ToonKommentaarDialoog() override;

    // Empties the text and closes the viewer (a modal viewer returns
    // wxID_CANCEL from ShowModal).
    void sluitBijVergrendelen();
    // Does that for every viewer that exists. The main window calls it when
    // the accounts lock.
    static void sluitAlle();

private:
    void CreateControls();

    wxTextCtrl* tekst;
};
