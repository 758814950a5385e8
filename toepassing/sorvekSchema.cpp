// Start of a freshly opened database: the write-marker check, the tables,
// views and index of the store, the default collection and the information
// row, then the single-transaction mode.
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekSchema.h"

namespace {

// The text is kept untranslated: wxTRANSLATE only marks it for the catalogue, and callers pass it
// through wxGetTranslation when they report it, so the language then active applies.
const wxString& alleenLezenFout() {
    static const wxString tekst =
        wxTRANSLATE("The database needs to be modified, but it is opened as read-only. Please "
                    "close and re-open it in read-write mode.");
    return tekst;
}

}  // namespace

// Gives 0 when the schema is in place, 1 when no database is open and 2 when the marker check or a
// later step gives up. Existing tables are left as they are, so it can run at each opening.
int Sorvek::startDatabase() {
    // Built on the first call, not at namespace scope: the table names are globals of another
    // source file, whose initialisation order relative to this one is not fixed.
    static const wxString maakLogboek =
        "create table " + tabelLogboek +
        "(id integer primary key,gebruiker text not null,melding text not null,datumtijd tekst "
        "not null,verzameling integer default -1, item integer default -1)";
    static const wxString maakVerzamelingen =
        "create table " + tabelVerzamelingen +
        "(id integer primary key,naam text not null,beschrijving text, unique(naam))";
    static const wxString maakIndex =
        "create index if not exists LabelLoginIndex on " + tabelAccounts + "(label,login)";
    static const wxString maakInformatie =
        "create table " + tabelInformatie +
        "(id integer primary key,sleutelhash text,aanmaakdatum text,laatsteopeningdatum text)";
    static const wxString vulInformatie =
        "insert into " + tabelInformatie +
        " (sleutelhash,aanmaakdatum,laatsteopeningdatum) values (?,?,?)";

    if (!isDBOpen()) {
        wxLogMessage("%s", _("No database was opened."));
        return 1;
    }
    // Comes before the first write, so a result of 2 leaves the schema untouched.
    if (controleerSchrijfSlot() == 2) return 2;
    const bool alleenLezend = isAlleenLezen();

    // The logbook comes first because the steps below record their own creation in it.
    if (!bestaatTabel(tabelLogboek)) {
        if (alleenLezend)
            DesktopFunkties::wxErrorVeilig(wxGetTranslation(alleenLezenFout()));
        else if (executeUpdate(maakLogboek, -1) == 0)
            doeLogMelding(_("The database logbook was created."), true);
    }
    if (!bestaatTabel(tabelVerzamelingen)) {
        if (alleenLezend) {
            DesktopFunkties::wxErrorVeilig(wxGetTranslation(alleenLezenFout()));
        } else if (executeUpdate(maakVerzamelingen, -1) == 0) {
            doeLogMelding(_("The main collection table was created."), false);
            zetVeranderd();
        }
    }
    // SQLite numbers the first row of an empty table 1 unless told otherwise, which is the default
    // of the accounts' verzameling column.
    if (geefAantalRijen(tabelVerzamelingen) == 0)
        voegToe(CollectionRecord(_("The default collection"),
                                 _("This collection is the default collection. It is a required "
                                   "component of the database.Therefore, it is always present.Its "
                                   "name and description may be modified, however.")),
                true);

    wxArrayString namen, definities;
    splitsKolomDefinities(SorvekSql::accountKolomDefinities(), namen, definities);
    if (maakTabel(tabelAccounts, namen, definities, SorvekSql::accountBeperkingen(), false, false,
                  false) == 2)
        return 2;

    // Index 1 is verzameling, the second pair of the definitions. It is replaced only after
    // maakTabel has used the plain name, so the view shows the collection's name instead of its
    // number. Moving that column means changing this index.
    namen[1] = "vz.naam as verzameling";
    wxArrayString koppelingen;
    koppelingen.Add("as ac inner join " + tabelVerzamelingen + " as vz on ac.verzameling==vz.id");
    if (maakStdZicht(tabelAccounts, zichtAccounts, namen, koppelingen, false, true, false) == 2)
        return 2;

    if (maakStdZicht(tabelLogboek, zichtLogboek, SorvekSql::logboekKolommen(),
                     SorvekSql::logboekKoppelingen(), true, true, false) == 2)
        return 2;

    // Needs no check beforehand: "if not exists" makes it a no-op on later openings.
    if (executeUpdate(maakIndex, -1) == 2) return 2;

    // The first row of the new table gets id 1, the row leesDatabaseHash reads. If the hash stored
    // here is empty, bewaarHashInDatabase can still fill it in later.
    if (!bestaatTabel(tabelInformatie)) {
        executeUpdate(maakInformatie, -1);
        try {
            const wxString vandaag = wxDateTime::Today().Format("%Y-%m-%d");
            wxSQLite3Statement opdracht =
                bereidVoor(vulInformatie, {botan.geefWachtwoordHash(), vandaag, vandaag});
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            DesktopFunkties::wxErrorVeilig(_("Error whilst writing database meta information:") +
                                           e.GetMessage());
            return 2;
        }
        if (doeLogMelding(_("The information table was created."), false) == 2) return 2;
        zetVeranderd();
    }

    // Comes last, so a start that returned early does not reach the mode change.
    zetTransaktie(1, wxEmptyString);
    return 0;
}
