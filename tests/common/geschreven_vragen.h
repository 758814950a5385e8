// Scripted answers for DesktopVragen: installs itself for its lifetime,
// answers the questions from a queue and records every question, so a test
// can drive and check the program's dialogs without showing any.
#pragma once

#include "desktop/h/desktopVragen.h"

#include <wx/aboutdlg.h>

#include <deque>
#include <string>
#include <vector>

namespace sorvektest {

struct GesteldeVraag {
    enum Soort { Bericht, Bestand } soort;
    wxWindow* ouder;
    std::string tekst;   // message text, or the file dialog's folder + "|" + file name
    std::string titel;
    long stijl;
    std::string filter;  // file dialogs only
};

class GeschrevenVragen : public DesktopVragen {
public:
    GeschrevenVragen();
    ~GeschrevenVragen() override;

    // Next answer to a message box: wxID_YES, wxID_NO, wxID_CANCEL, wxID_OK.
    GeschrevenVragen& antwoord(int id);
    // Next answer to a file dialog: a path (OK) ...
    GeschrevenVragen& kiesBestand(const std::string& pad);
    // ... or Cancel.
    GeschrevenVragen& annuleerBestand();

    const std::vector<GesteldeVraag>& gesteld() const { return vragen; }
    // About boxes that would have been shown, with their parent.
    const std::vector<std::pair<wxWindow*, wxAboutDialogInfo>>& overVensters() const { return over; }
    // Answers not used up.
    size_t overgebleven() const { return antwoorden.size() + bestanden.size(); }

    int berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                       long stijl) override;
    int bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                        const wxString& bestand, const wxString& jokerFilter, long stijl,
                        wxString& gekozen) override;
    void overVenster(wxWindow* ouder, const wxAboutDialogInfo& info) override;

private:
    std::vector<std::pair<wxWindow*, wxAboutDialogInfo>> over;
    std::deque<int> antwoorden;
    std::deque<std::pair<bool, std::string>> bestanden;
    std::vector<GesteldeVraag> vragen;
    DesktopVragen* vorige;
};

}  // namespace sorvektest
