// SQLite3Basis: the schema helpers. An application declares its tables and
// views after every opening; these create what is missing, add missing
// columns and renew a view whose column count changed. On a read-only
// database only temporary objects are created; every other change is
// refused with a message and status 1.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"

namespace {

// Selects the message in meldWeigering. Each value names the change that a read-only database
// refused, and the methods below pass it just before they set status to statusAlleenLezen.
enum Weigering { weigerVerwijderen, weigerTabel, weigerKolommen, weigerZicht };

// Splits at the first dot and quotes each side by itself, so "temp.log" becomes a quoted temp, a
// dot and a quoted log. Quoted as a whole it would be one table name with a dot in it. Later dots
// stay part of the second name.
wxString citeerTabelNaam(const wxString& naam) {
    const size_t punt = naam.find('.');
    if (punt == wxString::npos) return SQLite3Basis::citeerNaam(naam);
    return SQLite3Basis::citeerNaam(naam.Left(punt)) + "." + SQLite3Basis::citeerNaam(naam.Mid(punt + 1));
}

// The order matters to the search in maakTabel, which takes the first word it finds:
// "current_timestamp" also contains "current_time", so the longer word has to come first or a
// timestamp column would be filled with a time only.
const wxArrayString& tijdWoorden() {
    static const wxArrayString woorden = [] {
        wxArrayString lijst;
        lijst.Add(wxS("current_timestamp"));
        lijst.Add(wxS("current_time"));
        lijst.Add(wxS("current_date"));
        return lijst;
    }();
    return woorden;
}

}  // namespace

// Builds the whole text before showing it once. The three refusals that leave something missing or
// outdated end with the advice to reopen; the refused drop does not.
static void meldWeigering(int soort, const wxString& databaseNaam) {
    wxString tekst = _("Database") + DesktopFunkties::tussenAanhalingstekens(databaseNaam, true);
    const wxString herstel = "\n" + _("Please close and reopen the database in read-write mode in order to accomplish this.");
    switch (soort) {
        case weigerVerwijderen:
            tekst << _("is read-only and cannot be altered.");
            break;
        case weigerTabel:
            tekst << _("is read-only.") << "\n" << _("However, a table must be added.") << herstel;
            break;
        case weigerKolommen:
            tekst << _("is read-only.") << "\n" << _("However, columns must be added to a table.") << herstel;
            break;
        // Reached for weigerZicht.
        default:
            tekst << _("is read-only.") << "\n"
                  << _("However, a view must be dropped and renewed before the database can be used without errors.")
                  << herstel;
            break;
    }
    DesktopFunkties::wxErrorVeilig(tekst);
}

// Returns 0 when the table already has every declared column, 1 when a read-only database refuses
// the change and 2 when the stored columns cannot be read; otherwise the result of an
// executeUpdate.
int SQLite3Basis::maakTabel(const wxString& tabel, const wxArrayString& kolomNamen,
                            const wxArrayString& kolomDefinities, const wxArrayString& beperkingen, bool tijdelijk,
                            bool eerstVerwijderen, bool alsNietBestaat) {
    const wxString naam = citeerTabelNaam(tabel);
    if (eerstVerwijderen) {
        if (tijdelijk || !alleenLezen) {
            executeUpdate(wxS("drop table if exists ") + naam);
        } else {
            // This refusal does not end the method: the table that stays is still compared with
            // the declared columns below.
            meldWeigering(weigerVerwijderen, geefDBNaam(false, true));
            status = statusAlleenLezen;
        }
    }

    // A temporary table lives in the schema "temp", a persistent one in "main".
    const wxString schema = tijdelijk ? wxS("temp") : wxS("main");
    if (!bestaatTabel(tabel, schema)) {
        if (!tijdelijk && alleenLezen) {
            meldWeigering(weigerTabel, geefDBNaam(false, true));
            status = statusAlleenLezen;
            return 1;
        }
        wxArrayString delen;
        // The shorter list sets the end: with three names and two definitions, only two columns
        // are declared.
        for (size_t i = 0; i < kolomNamen.size() && i < kolomDefinities.size(); ++i) {
            delen.Add(citeerNaam(kolomNamen[i]) + " " + kolomDefinities[i]);
        }
        // SQLite's grammar wants table constraints after the last column definition.
        for (const wxString& beperking : beperkingen) delen.Add(beperking);
        wxString sql = tijdelijk ? wxS("create temporary table ") : wxS("create table ");
        if (alsNietBestaat) sql << " if not exists ";
        sql << naam << "(";
        // The '\0' turns off wxJoin's escaping. With its default backslash, a definition such as
        // "decimal(10,2)" would reach SQLite as "decimal(10\,2)".
        if (!delen.empty()) sql << wxJoin(delen, ',', '\0') << ");";
        const int resultaat = executeUpdate(sql);
        // A temporary table is not stored in the database file, so it does not count as a change
        // to it.
        if (resultaat == 0 && !tijdelijk) veranderd = true;
        return resultaat;
    }

    wxSQLite3ResultSet info;
    const int uitkomst =
        executeQueryExternResultaatMet(wxS("select name from pragma_table_info(?,?)"), {tabel, schema}, info);
    if (uitkomst != 0) return uitkomst;
    wxArrayString aanwezig;
    try {
        while (info.NextRow()) aanwezig.Add(info.GetAsString(0));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        return 2;
    }
    // Ends the reading statement before the same table is altered.
    info.Finalize();

    // SQLite compares column names without regard to case, so a declared
    // column that differs from a stored one only in case is that column.
    wxArrayString ontbrekendNamen, ontbrekendDefinities;
    for (size_t i = 0; i < kolomNamen.size() && i < kolomDefinities.size(); ++i) {
        bool gevonden = false;
        for (const wxString& bestaand : aanwezig) {
            if (bestaand.CmpNoCase(kolomNamen[i]) == 0) {
                gevonden = true;
                break;
            }
        }
        if (!gevonden) {
            ontbrekendNamen.Add(kolomNamen[i]);
            ontbrekendDefinities.Add(kolomDefinities[i]);
        }
    }
    // Tested before the read-only check, so that a complete table in a read-only database passes
    // without a message.
    if (ontbrekendNamen.empty()) return 0;
    if (!tijdelijk && alleenLezen) {
        meldWeigering(weigerKolommen, geefDBNaam(false, true));
        status = statusAlleenLezen;
        return 1;
    }

    int resultaat = 0;
    for (size_t i = 0; i < ontbrekendNamen.size(); ++i) {
        const wxString kolom = citeerNaam(ontbrekendNamen[i]);
        // Lower case serves the search only; the other branch adds the column with the definition
        // as it was declared.
        const wxString definitie = ontbrekendDefinities[i].Lower();
        if (definitie.Contains(wxS("current_"))) {
            // SQLite cannot add a column whose default is the current time;
            // the column is added bare and the existing rows are filled.
            resultaat = executeUpdate(wxS("alter table ") + naam + wxS(" add column ") + kolom);
            if (resultaat == 0) {
                for (const wxString& woord : tijdWoorden()) {
                    if (definitie.Contains(woord)) {
                        // The word stays unquoted, since SQLite must evaluate it as a keyword. For
                        // "text default CURRENT_DATE" the existing rows get today's date in UTC.
                        resultaat = executeUpdate(wxS("update ") + naam + wxS(" set ") + kolom + "=" + woord);
                        break;
                    }
                }
            }
        } else {
            resultaat = executeUpdate(wxS("alter table ") + naam + wxS(" add column ") + kolom + " " +
                                      ontbrekendDefinities[i]);
        }
    }
    veranderd = true;
    return resultaat;
}

// An existing view is judged by its number of columns alone. A changed expression that keeps the
// count goes unnoticed unless eerstVerwijderen is set.
int SQLite3Basis::maakStdZicht(const wxString& tabel, const wxString& zicht, const wxArrayString& selectie,
                               const wxArrayString& koppelingen, bool eersteOok, bool tijdelijkGevraagd,
                               bool eerstVerwijderen) {
    const wxString naam = citeerTabelNaam(zicht);
    if (eerstVerwijderen) {
        if (tijdelijkGevraagd || !alleenLezen) {
            executeUpdate(wxS("drop view if exists ") + naam);
        } else {
            meldWeigering(weigerVerwijderen, geefDBNaam(false, true));
            status = statusAlleenLezen;
        }
    }
    // A read-only database can still hold temporary objects, so a missing view is made as a
    // temporary one there, whatever was asked.
    const bool tijdelijk = alleenLezen || tijdelijkGevraagd;

    if (bestaatZicht(zicht, true)) {
        // Without eersteOok the first entry of selectie is left out: five entries give four
        // columns. The test for an empty list keeps size() - 1 from wrapping round to a huge
        // unsigned number.
        const size_t verwacht = eersteOok || selectie.empty() ? selectie.size() : selectie.size() - 1;
        if (static_cast<size_t>(geefAantalKolommen(zicht, true)) == verwacht) return 0;
        // Asks alleenLezen and not tijdelijk, which is also true for a temporary view requested in
        // a writable database.
        if (alleenLezen) {
            meldWeigering(weigerZicht, geefDBNaam(false, true));
            status = statusAlleenLezen;
            return 1;
        }
        executeUpdate(wxS("drop view ") + naam);
    }

    wxArrayString kolommen;
    // Starts at the same entry as the count above; if the two differed, the view would be renewed
    // at every call.
    for (size_t i = eersteOok ? 0 : 1; i < selectie.size(); ++i) kolommen.Add(selectie[i]);
    wxString sql = tijdelijk ? wxS("create temporary view if not exists ") : wxS("create view if not exists ");
    sql << naam << " as select " << wxJoin(kolommen, ',', '\0') << " from " << citeerTabelNaam(tabel);
    // The spaces keep each piece apart from the table name and from the next piece.
    for (const wxString& koppeling : koppelingen) sql << " " << koppeling << " ";
    const int resultaat = executeUpdate(sql);
    if (resultaat == 0 && !tijdelijk) veranderd = true;
    return resultaat;
}
