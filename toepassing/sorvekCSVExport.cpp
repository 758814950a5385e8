// Export of one collection, decrypted, to a ";"-separated CSV file.
#include <memory>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/progdlg.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/support/geheim.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/exportBestand.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"

namespace {

const int voortgangStijl = wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                           wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

wxString zesScheidingen() { return wxS(";;;;;;"); }

}  // namespace

int Sorvek::exporteerCSV(const wxFileName& bestand) {
    using DesktopFunkties::tussenAanhalingstekens;
    using DesktopFunkties::tussenSpaties;
    using uitwisseling::csvAanhalen;

    const int toegang = vraagMasterPassword();
    if (toegang != 0) return toegang;

    wxWindow* ouder = geefHoofdVenster();
    const wxArrayString namen = geefVerzamelingNamen();
    int keuze = -1;
    if (SorvekDialogen::huidige().enkeleKeuze(
            ouder,
            _("All entries in the selected collection will be exported to a CSV file, including "
              "the unencrypted passwords.") +
                "\n" + _("Please select the collection you want to export."),
            _("Export a collection to a CSV file"), namen, keuze) != wxID_OK ||
        keuze < 0 || static_cast<size_t>(keuze) >= namen.size())
        return 1;
    const wxString naam = namen[static_cast<size_t>(keuze)];

    ExportBestand uitvoer(bestand);
    if (!uitvoer.open()) return 2;

    // In the language of the moment: it can change while the program runs.
    const wxString kopRij = _("Label") + ";" + _("Login") + ";" + _("Primary password") + ";" +
                            _("Secondary password") + ";" + _("URL") + ";" + _("Remarks") + ";" +
                            _("Last modification date") + "\n";
    static const wxString scheidingsRij = [] {
        wxString rij;
        for (int i = 0; i < 7; ++i) rij += (i ? ";" : "") + csvAanhalen("=========");
        return rij + "\n";
    }();

    if (!uitvoer.schrijf(csvAanhalen(_("This is a CSV dumpfile of the encrypted database:") +
                                     " \n" + geefDBPad().GetFullPath() + ".") +
                         zesScheidingen() + "\n\n"))
        return 2;

    AccountRecordArray accounts;
    if (geefAccounts(naam, wxEmptyString, wxEmptyString, accounts) == 2) {
        wxLogError("Error retrieving information for the selected collection. The operation is "
                   "aborted.");
        return 2;
    }

    const int aantal = static_cast<int>(accounts.size());
    std::unique_ptr<Voortgang> voortgang = SorvekDialogen::huidige().voortgang(
        ouder, _("Collection") + tussenAanhalingstekens(naam, true) + _("is being written, please wait ...."),
        _("Progress of") + tussenAanhalingstekens(naam, true) + _("please wait ...."),
        std::max(aantal, 1), voortgangStijl);

    if (!uitvoer.schrijf(csvAanhalen(_("Dump of collection") + tussenSpaties(naam) + ".") +
                         zesScheidingen() + "\n\n" + kopRij + scheidingsRij))
        return 2;
    const wxDateTime nu = wxDateTime::Now();

    // The decryptions run on every core; the rows are written in order.
    std::vector<AccountRecord> ontsleuteld;
    uitwisseling::WisBijEinde wissen{ontsleuteld};
    const int ontsleuteling = uitwisseling::ontsleutelAllesVoorUitvoer(*this, accounts, ontsleuteld, *voortgang);
    if (ontsleuteling != 0) return ontsleuteling;
    for (int i = 0; i < aantal; ++i) {
        AccountRecord& account = ontsleuteld[static_cast<size_t>(i)];
        const GeheimeTekst rij(uitwisseling::maakCSVRij(account, nu));
        const bool geschreven = uitvoer.schrijf(rij.tekst());
        // The clear texts leave memory as soon as they are written.
        account.wisGeheimeVelden();
        if (!geschreven) return 2;
    }

    if (!uitvoer.schrijf(scheidingsRij + _("End of CSV dump of collection") + tussenSpaties(naam) +
                         "." + zesScheidingen() + "\n\n"))
        return 2;
    voortgang.reset();
    if (!uitvoer.voltooi()) return 2;

    doeLogMelding(_("Database export CSV to file") + bestand.GetFullPath() + " " + _("was succesful."),
                  false);
    return 0;
}
