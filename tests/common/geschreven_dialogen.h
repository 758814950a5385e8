// Scripted answers for the store's own dialogs (SorvekDialogen): password
// entries from a queue, progress dialogs recorded instead of shown.
#pragma once

#include "toepassing/sorvekDialogen.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace sorvektest {

struct GevraagdWachtwoord {
    std::string vraag;
    std::string titel;
};

struct GetoondeVoortgang {
    std::string titel;
    std::string bericht;
    int maximum;
    int stijl;
    std::vector<int> waarden;  // every value the bar was moved to
    bool gesloten = false;
};

class GeschrevenDialogen : public SorvekDialogen {
public:
    GeschrevenDialogen();
    ~GeschrevenDialogen() override;

    // Next password entry: OK with this text ...
    GeschrevenDialogen& wachtwoord(const std::string& tekst);
    // ... or Cancel.
    GeschrevenDialogen& annuleer();
    // Next choice dialog (single or multiple): OK with these indices ...
    GeschrevenDialogen& kies(std::vector<int> indices);
    // ... or Cancel.
    GeschrevenDialogen& annuleerKeuze();
    // The next progress dialog opened (or the dialog-th one from now, from
    // 1) answers Cancel at its n-th update (from 1). Work spread over the
    // workers reports at least once, when it is done, but how often before
    // that depends on the machine: only its first update is certain.
    GeschrevenDialogen& breekAfBijUpdate(int n, int dialoog = 1);

    // Called with every value a progress bar is moved to; false is the
    // user's Abort. Unset: every update goes on.
    std::function<bool(int)> bijWerkBij;

    const std::vector<GevraagdWachtwoord>& gevraagd() const { return vragen; }
    const std::vector<GetoondeVoortgang>& voortgangen() const { return balken; }
    size_t overgebleven() const { return antwoorden.size() + keuzes.size(); }

    int wachtwoordInvoer(wxWindow* ouder, const wxString& vraag, const wxString& titel,
                         wxString& antwoord) override;
    std::unique_ptr<Voortgang> voortgang(wxWindow* ouder, const wxString& titel,
                                         const wxString& bericht, int maximum,
                                         int stijl) override;
    int enkeleKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                    const wxArrayString& keuzes, int& gekozen) override;
    int meervoudigeKeuze(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                         const wxArrayString& keuzes, wxArrayInt& gekozen) override;

private:
    bool volgendeKeuze(std::vector<int>& gekozen);

    std::deque<std::pair<bool, std::vector<int>>> keuzes;
    int afbreken = 0;
    int afbreekDialoog = 0;  // progress dialogs still to open before it
    std::deque<std::pair<bool, std::string>> antwoorden;
    std::vector<GevraagdWachtwoord> vragen;
    std::vector<GetoondeVoortgang> balken;
    SorvekDialogen* vorige;
};

}  // namespace sorvektest
