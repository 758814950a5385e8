// Export of one collection, decrypted, to a ";"-separated CSV file.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/platform/eigenDatabase.h"
#include "desktop/support/geheim.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/exportBestand.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"

namespace {

// Writes one collection the user picks as readable rows of seven ";"-separated columns. The master
// password comes first, then the choice of collection, and only then is the output file opened. A
// title line goes out directly; the head, account rows and tail are handed as texts and callbacks
// to the shared collection writer, which the dump export uses too. The log book entry follows once
// the file is completed.
wxString zesScheidingen() { return wxS(";;;;;;"); }

}  // namespace

// Returns 0 when the export is complete, 1 when no usable collection was chosen and 2 when the
// file is refused or fails; other non-zero results of the password check and the collection writer
// pass through unchanged.
int Sorvek::exporteerCSV(const wxFileName& bestand) {
    using DesktopFunkties::tussenAanhalingstekens;
    using DesktopFunkties::tussenSpaties;
    using uitwisseling::csvAanhalen;

    // Refused before anything is asked: the open database, one another
    // copy has open (see eigenDatabase.h).
    if (EigenDatabase::weigerUitvoer(bestand.GetFullPath())) return 2;
    const int toegang = vraagMasterPassword();
    if (toegang != 0) return toegang;

    wxWindow* ouder = geefHoofdVenster();
    const wxArrayString namen = geefVerzamelingNamen();
    int keuze = -1;
    // The index starts at -1 and is tested for being negative before the cast, since -1 as size_t
    // would be a huge number.
    if (SorvekDialogen::huidige().enkeleKeuze(
            ouder,
            _("All entries in the selected collection will be exported to a CSV file, including "
              "the unencrypted passwords.") +
                "\n" + _("Please select the collection you want to export."),
            _("Export a collection to a CSV file"), namen, keuze) != wxID_OK ||
        keuze < 0 || static_cast<size_t>(keuze) >= namen.size())
        return 1;
    const wxString naam = namen[static_cast<size_t>(keuze)];

    // Made only after both questions, so a cancel there never gets as far as opening the file.
    ExportBestand uitvoer(bestand);
    if (!uitvoer.open()) return 2;

    // In the language of the moment: it can change while the program runs.
    const wxString kopRij = _("Label") + ";" + _("Login") + ";" + _("Primary password") + ";" +
                            _("Secondary password") + ";" + _("URL") + ";" + _("Remarks") + ";" +
                            _("Last modification date") + "\n";
    // Holds no translated text, so building it once is enough, unlike the heading row. Seven cells
    // take six separators: i = 0 adds none.
    static const wxString scheidingsRij = [] {
        wxString rij;
        for (int i = 0; i < 7; ++i) rij += (i ? ";" : "") + csvAanhalen("=========");
        return rij + "\n";
    }();

    // One quoted cell plus six separators gives seven fields, the same width as the account rows'
    // heading.
    if (!uitvoer.schrijf(csvAanhalen(_("This is a CSV dumpfile of the encrypted database:") +
                                     " \n" + geefDBPad().GetFullPath() + ".") +
                         zesScheidingen() + "\n\n"))
        return 2;

    uitwisseling::VerzamelingUitvoer vorm;
    vorm.leesFout =
        "Error retrieving information for the selected collection. The operation is aborted.";
    vorm.voortgangTitel =
        _("Progress of") + tussenAanhalingstekens(naam, true) + _("please wait ....");
    // Captures locals by reference, so it may only be called while this method runs.
    vorm.kop = [&](int) {
        return csvAanhalen(_("Dump of collection") + tussenSpaties(naam) + ".") + zesScheidingen() +
               "\n\n" + kopRij + scheidingsRij;
    };
    vorm.rij = [](const AccountRecord& account, int, const wxDateTime& nu, wxString& rij) {
        uitwisseling::maakCSVRij(account, nu, rij);
    };
    vorm.staart = scheidingsRij + _("End of CSV dump of collection") + tussenSpaties(naam) + "." +
                  zesScheidingen() + "\n\n";
    const int geschreven = uitwisseling::schrijfVerzameling(*this, uitvoer, naam, vorm);
    if (geschreven != 0) return geschreven;
    if (!uitvoer.voltooi()) return 2;

    // Passing false leaves a pending transaction uncommitted. The result is ignored: with a
    // read-only database no entry is written, yet the export still returns 0.
    doeLogMelding(_("Database export CSV to file") + bestand.GetFullPath() + " " + _("was succesful."),
                  false);
    return 0;
}
