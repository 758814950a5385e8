// Export of chosen collections, decrypted, to a dump file, and the import of
// such a file into collections named "imported_" + the collection of origin.
#include <memory>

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
#include "toepassing/sorvekSchema.h"

namespace {

wxString sleutelVan(const AccountRecord& a) {
    return DesktopFunkties::tussenAanhalingstekens(a.verzameling, false) + ", " +
           DesktopFunkties::tussenAanhalingstekens(a.label, false) + ", " +
           DesktopFunkties::tussenAanhalingstekens(a.login, false);
}


}  // namespace

int Sorvek::exporteerDump(const wxFileName& bestand) {
    using DesktopFunkties::tussenAanhalingstekens;

    // Refused before anything is asked: the open database, one another
    // copy has open (see eigenDatabase.h).
    if (EigenDatabase::weigerUitvoer(bestand.GetFullPath())) return 2;
    const int toegang = vraagMasterPassword();
    if (toegang != 0) return toegang;

    wxWindow* ouder = geefHoofdVenster();
    const wxArrayString namen = geefVerzamelingNamen();
    wxArrayInt keuze;
    if (SorvekDialogen::huidige().meervoudigeKeuze(
            ouder,
            _("All entries in one or more collections will be exported to a Sorvek DBSOD file, "
              "including the unencrypted passwords.") +
                "\n" + _("Please select the collections you want to export."),
            _("Export a collection to a Sorvek DBSOD file"), namen, keuze) != wxID_OK)
        return 1;
    if (keuze.empty()) {
        wxLogWarning("%s", _("Nothing was selected.") + "\n" + _("Aborting the export."));
        return 1;
    }

    ExportBestand uitvoer(bestand);
    if (!uitvoer.open()) return 2;
    if (!uitvoer.schrijf("#*#\tThis is a dumpfile of the encrypted database stored at : " +
                         geefDBPad().GetFullPath() + ".\n"))
        return 2;

    // Accounts whose values would not read back as written: the export
    // names them all and writes nothing.
    wxArrayString onschrijfbaar;
    for (int index : keuze) {
        if (index < 0 || static_cast<size_t>(index) >= namen.size()) continue;
        const wxString naam = namen[static_cast<size_t>(index)];
        uitwisseling::VerzamelingUitvoer vorm;
        vorm.leesFout =
            "Error retrieving information for the selected accounts. The operation is aborted.";
        vorm.voortgangTitel = _("Progress of the dump");
        vorm.kop = [&naam](int aantal) {
            return "#*# Dump of collection" + tussenAanhalingstekens(naam, true) + ".\n" +
                   wxString::Format("#*# Size: %d elements.\n", aantal);
        };
        // Once an account cannot be dumped, no entry is written any more (the
        // export is refused below).
        vorm.rij = [&](const AccountRecord& account, int nummer, const wxDateTime& nu,
                       wxString& rij) {
            if (!uitwisseling::isDumpbaar(account)) {
                onschrijfbaar.Add(sleutelVan(account));
                return;
            }
            if (onschrijfbaar.empty()) uitwisseling::maakDumpIngave(account, naam, nummer, nu, rij);
        };
        vorm.staart = "##\tEnd of dump of collection" + tussenAanhalingstekens(naam, true) + ".\n";
        const int geschreven = uitwisseling::schrijfVerzameling(*this, uitvoer, naam, vorm);
        if (geschreven != 0) return geschreven;
    }

    if (!onschrijfbaar.empty()) {
        wxString lijst;
        for (const wxString& sleutel : onschrijfbaar) lijst += "\n" + sleutel;
        DesktopFunkties::wxErrorVeilig(
            _("These accounts hold \"<<##\", \"##>>\", a carriage return or a line that begins "
              "with \"#*#\", which a dump file cannot carry:") +
            lijst + "\n" + _("The export is aborted; nothing was written."));
        return 2;
    }
    if (!uitvoer.voltooi()) return 2;

    doeLogMelding(_("Database export dump to file") + bestand.GetFullPath() + " " + _("was succesful."),
                  false);
    return 0;
}

int Sorvek::beginImport(const wxString& naam) {
    // In the single-transaction mode the import is the one pending change. In
    // every other mode it is a savepoint of its own: inside safe mode's, or,
    // without any transaction mode, the transaction that holds the import
    // until it ends (each row would otherwise be final at once, and Cancel
    // could undo nothing).
    const int resultaat =
        geefTransaktieModus() == modusEnkel ? startTransaktie() : zetTransaktie(1, naam);
    if (resultaat != 0) return 2;
    importEenheid = naam;
    // A failed commit names the whole import as lost, not its first row.
    zetWijzigingOmschrijving(_("importing accounts from a file"));
    return 0;
}

int Sorvek::eindigImport(const wxString& naam, bool behouden) {
    importEenheid.clear();
    if (geefTransaktieModus() == modusSavepoints) {
        if (!behouden && rollbackTransaktie(naam) != 0) return 2;
        return zetTransaktie(0, naam) == 0 ? 0 : 2;
    }
    if (behouden) return 0;
    return rollbackTransaktie(wxEmptyString) == 0 ? 0 : 2;
}

int Sorvek::controleerImport() {
    // SQLite keeps the transaction after a refused statement; after some
    // failures (a full disk, an I/O error) it undoes the whole transaction
    // itself, and with it every savepoint. A later write would then be a
    // transaction of its own, committed at once.
    if (importEenheid.empty() || inTransaktie()) return 0;
    const wxString naam = importEenheid;
    bool veiligeMode = false;
    for (const wxString& savepoint : geefSavepoints())
        if (savepoint.CmpNoCase(naam) != 0) veiligeMode = true;
    wxString melding =
        _("The database could not write the import and has undone all of it: no account or "
          "collection of this import is stored.");
    if (veiligeMode)
        melding +=
            "\n" +
            _("Every change made since safe mode began is undone as well, and safe mode has ended.");
    // The savepoints are gone: the connection forgets them (mode 0), says
    // the loss and counts it. The change it named is gone as well.
    volgWeggenomenTransaktie(melding);
    zetWijzigingOmschrijving(wxEmptyString);
    importEenheid.clear();
    beginImport(naam);
    return 2;
}

int Sorvek::importeerDump(const wxFileName& bestand) {
    static const wxString importNaam = wxS("SorvekDumpImport");
    zetLaatsteDataPad(bestand);
    // Reading the open database would close a descriptor of it, and with it
    // SQLite's locks (see eigenDatabase.h).
    if (EigenDatabase::weiger(bestand.GetFullPath())) return 2;

    // The file holds clear passwords: its bytes stay in a wiped holder.
    GeheimeBytes bytes;
    if (!Geheim::leesBestand(bestand.GetFullPath().fn_str().data(), bytes)) {
        DesktopFunkties::wxErrorVeilig(_("Could not open file") +
                                       DesktopFunkties::tussenBlokhaken(bestand.GetName(), true) +
                                       _("for reading."));
        return 2;
    }
    const std::vector<uitwisseling::DumpOnderdeel> delen =
        uitwisseling::leesDumpBytes(bytes.bytes().data(), bytes.bytes().size());
    bytes.wis();

    if (beginImport(importNaam) != 0) return 2;

    wxWindow* ouder = geefHoofdVenster();
    const wxDateTime nu = wxDateTime::Now();

    // Every complete entry is encrypted first, on every core; the entries
    // then go into the database one by one in file order.
    std::vector<AccountRecord> ingaven;
    // Room for every entry from the start: a growing vector copies the clear
    // records and leaves the old copies unwiped.
    ingaven.reserve(delen.size());
    uitwisseling::WisBijEinde wisIngaven{ingaven};
    for (const uitwisseling::DumpOnderdeel& deel : delen) {
        if (deel.soort != uitwisseling::DumpOnderdeel::Ingave || !deel.isVolledig()) continue;
        const wxArrayString& v = deel.velden;
        wxDateTime datum;
        wxString::const_iterator einde;
        if (!datum.ParseFormat(v[7], "%Y-%m-%d", &einde) || einde != v[7].end()) datum = nu;
        ingaven.emplace_back(_("imported") + "_" + v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                             false, datum);
    }
    std::vector<int> versleuteling;
    if (!ingaven.empty()) {
        const int m = static_cast<int>(ingaven.size());
        std::unique_ptr<Voortgang> bezig = SorvekDialogen::huidige().voortgang(
            ouder, _("Importing items into the database, please wait......"),
            _("Progress of the import"), m, SorvekDialogen::voortgangStijl);
        if (!bewerkGeheimen(ingaven, versleuteling, versleutelStil, [&](size_t klaar) {
                return bezig->werkBij(static_cast<int>(klaar), wxEmptyString);
            })) {
            eindigImport(importNaam, false);
            return 1;
        }
    }
    size_t volgendeVersleuteld = 0;

    std::unique_ptr<Voortgang> voortgang;
    int voortgangMaximum = 0;
    wxString voortgangTekst;
    int geimporteerd = 0;
    int resultaat = 5;
    bool gestopt = false;
    bool verloren = false;  // the database undid the import (reported)
    bool ingaveGezien = false;

    for (const uitwisseling::DumpOnderdeel& deel : delen) {
        if (deel.soort == uitwisseling::DumpOnderdeel::Verzameling) {
            voortgangTekst = _("Progress of the import") +
                             DesktopFunkties::tussenSpaties(_("of collection")) + deel.tekst;
            continue;
        }
        if (deel.soort == uitwisseling::DumpOnderdeel::Grootte) {
            if (deel.grootte == 0) continue;
            voortgang.reset();
            voortgangMaximum = deel.grootte;
            voortgang = SorvekDialogen::huidige().voortgang(
                ouder, _("Importing items into the database, please wait......"), voortgangTekst,
                voortgangMaximum, SorvekDialogen::voortgangStijl);
            geimporteerd = 0;
            continue;
        }

        int uitkomst = 0;
        if (!deel.isVolledig()) {
            wxLogError("During the import of a dump file, not all required markers were "
                       "encountered. Skipping these entries.");
            uitkomst = 1;
        } else {
            const size_t nummer = volgendeVersleuteld++;
            AccountRecord& account = ingaven[nummer];
            const wxString doel = account.verzameling;
            if (geefVerzamelingId(doel) < 0 &&
                voegToe(
                    CollectionRecord(doel, _("Import from") + "\"" + bestand.GetFullPath() + "\""),
                    false) != 0 &&
                controleerImport() != 0) {
                verloren = true;
                break;
            }
            if (versleuteling[nummer] != 0) {
                // Reported as the one-by-one path reports it: the entry again
                // through the store's cipher on this thread.
                const wxArrayString& v = deel.velden;
                AccountRecord opnieuw(doel, v[1], v[2], v[3], v[4], v[5], v[6], false, account.datum);
                const GeheimeVeldenWisser wisOpnieuw(opnieuw);
                versleutel(opnieuw);
                gestopt = true;
                break;
            }
            const int ingevoegd = voegToe(account, false);
            // After a failed write the import goes on only while the
            // database still holds what it wrote before.
            if (ingevoegd != 0 && controleerImport() != 0) {
                verloren = true;
                break;
            }
            if (ingevoegd == 5 || ingevoegd == 2) {
                wxLogError("Error writing entry to file.");
                uitkomst = ingevoegd;
            } else {
                uitkomst = ingevoegd;
                ++geimporteerd;
                if (voortgang &&
                    !voortgang->werkBij(std::min(geimporteerd, voortgangMaximum), wxEmptyString)) {
                    gestopt = true;
                    break;
                }
            }
        }
        // The first entry that did not go in decides the result.
        if (!ingaveGezien || resultaat == 0) resultaat = uitkomst;
        ingaveGezien = true;
    }

    if (gestopt || verloren) {
        eindigImport(importNaam, false);
        return verloren ? 2 : 1;
    }
    // The log book entry is written in the import's transaction: when the
    // database undoes that transaction on it, nothing of the import is left.
    if (resultaat == 0 &&
        doeLogMelding(_("Database dump import from file") + bestand.GetFullPath() +
                          _(" was completed without errors."),
                      false) != 0 &&
        controleerImport() != 0) {
        eindigImport(importNaam, false);
        return 2;
    }
    // Without a transaction mode the import's savepoint is its transaction:
    // ending it is the commit, and a failed commit lost the import (reported).
    if (eindigImport(importNaam, true) != 0) return 2;
    return resultaat;
}
