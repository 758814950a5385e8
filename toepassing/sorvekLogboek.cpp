// The log book: writing entries, the viewer's two listings and emptying it.
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekSchema.h"

namespace {

// The time and the message as a log book row holds them; a message always
// ends in a full stop.
wxString logTijd(const wxDateTime& tijd) { return tijd.Format("%Y-%m-%d %H:%M:%S"); }
wxString logMelding(const wxString& melding) { return melding.EndsWith(".") ? melding : melding + "."; }

}  // namespace

int Sorvek::schrijfLogRegel(const wxString& sql, const SQLite3Waarden& waarden) {
    // Inside a unit whose transaction SQLite has undone (a read before the
    // entry met a full disk), the entry would be committed on its own, for a
    // change that is not stored.
    if (eenheidDiepte > 0 && !inTransaktie()) return 2;
    try {
        wxSQLite3Statement opdracht = bereidVoor(sql, waarden);
        opdracht.ExecuteUpdate();
        opdracht.Finalize();
    } catch (const wxSQLite3Exception& e) {
        DesktopFunkties::wxErrorVeilig(_("Error whilst adding log entry:") + e.GetMessage());
        return 2;
    }
    return 0;
}

int Sorvek::doeLogMelding(const wxString& melding, bool eerstBevestigen) {
    static const wxString sql =
        "insert into " + tabelLogboek + " (datumtijd,gebruiker,melding) values (?,?,?)";
    if (isAlleenLezen()) return 1;
    if (eerstBevestigen) commitTransaktie();
    return schrijfLogRegel(sql, {logTijd(wxDateTime::Now()), geefGebruikersNaam(), logMelding(melding)});
}

int Sorvek::doeLogMelding(const wxString& melding, const AccountRecord& account,
                          bool eerstBevestigen) {
    static const wxString sql = "insert into " + tabelLogboek +
                                " (datumtijd,gebruiker,melding,verzameling,item) values (?,?,?,?,?)";
    if (isAlleenLezen()) return 1;
    if (eerstBevestigen) commitTransaktie();
    const wxDateTime nu = wxDateTime::Now();
    const wxString gebruiker = geefGebruikersNaam();
    const long long verzamelingId = geefVerzamelingId(account.verzameling);
    const long long accountId = geefAccountId(account);
    return schrijfLogRegel(sql, {logTijd(nu), gebruiker, logMelding(melding), verzamelingId, accountId});
}

wxString Sorvek::maakLogboekRegel(wxSQLite3ResultSet& rij, const wxString& sleutelVerzameling,
                                  const wxString& sleutelLabel, const wxString& sleutelLogin) {
    const wxString datumTijd = rij.GetString("datumtijd");
    wxDateTime tijd;
    wxString::const_iterator einde;
    wxString regel;
    if (tijd.ParseFormat(datumTijd, "%Y-%m-%d %H:%M:%S", &einde))
        regel = tijd.Format("%Y-%m-%d") + " " + tijd.Format("%H:%M:%S");
    else
        regel = datumTijd;
    regel += " " + _("username") + "=" + rij.GetString("gebruiker") + ": ";
    const wxString delen[][2] = {{sleutelVerzameling, rij.GetString("verzameling")},
                                 {sleutelLabel, rij.GetString("label")},
                                 {sleutelLogin, rij.GetString("login")}};
    for (const auto& deel : delen)
        if (!deel[1].empty())
            regel += DesktopFunkties::tussenBlokhaken(wxGetTranslation(deel[0]) + "=" + deel[1], true);
    return regel + "==> " + rij.GetString("melding");
}

wxArrayString Sorvek::leesLogboekRegels(const wxString& sql, const SQLite3Waarden& waarden,
                                        const wxString& sleutelVerzameling,
                                        const wxString& sleutelLabel,
                                        const wxString& sleutelLogin) {
    wxArrayString regels;
    wxSQLite3ResultSet rijen = executeQueryMet(sql, waarden);
    if (!rijen.IsOk()) return regels;  // reported by the database layer
    try {
        while (rijen.NextRow())
            regels.Add(maakLogboekRegel(rijen, sleutelVerzameling, sleutelLabel, sleutelLogin));
    } catch (const wxSQLite3Exception& e) {
        // Reported; the viewer gets no lines for the failed query.
        meldFout(e);
        regels.Clear();
    }
    return regels;
}

std::vector<long long> Sorvek::leesLogboekIds(const wxString& sql, const SQLite3Waarden& waarden) {
    std::vector<long long> ids;
    wxSQLite3ResultSet rijen = executeQueryMet(sql, waarden);
    if (!rijen.IsOk()) return ids;  // reported by the database layer
    try {
        while (rijen.NextRow()) ids.push_back(rijen.GetInt64(0).GetValue());
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        ids.clear();
    }
    return ids;
}

namespace {

// The rows of the view "LogBoekZicht" (its columns and joins) together with
// the row id, so that a listing can be read as ids alone and one row's line
// built when it is shown. Ties in time keep the order of writing.
const wxString& logboekMetId() {
    static const wxString sql =
        "select lb.id as id," + wxJoin(SorvekSql::logboekKolommen(), ',', '\0') + " from " +
        tabelLogboek + " " + wxJoin(SorvekSql::logboekKoppelingen(), ' ', '\0');
    return sql;
}
const wxString logboekKolommen = "datumtijd,gebruiker,verzameling,label,login,melding";
const wxString logboekVolgorde = " order by datumtijd asc,id asc";
// The free-text search lists distinct rows: one per group of rows equal in
// every column, at the place of its first.
const wxString logboekGroepen =
    " group by " + logboekKolommen + " order by datumtijd asc,min(id) asc";

}  // namespace

wxString Sorvek::logboekFilter(const wxString& zoekTekst, const wxString& gebruiker,
                               const AccountRecord& filter, SQLite3Waarden& waarden) const {
    wxArrayString condities;
    if (!filter.verzameling.empty()) {
        condities.Add("verzameling==?");
        waarden.push_back(filter.verzameling);
    }
    if (!filter.label.empty()) {
        condities.Add("label==?");
        waarden.push_back(filter.label);
    }
    if (!filter.login.empty()) {
        condities.Add("login==?");
        waarden.push_back(filter.login);
    }
    // Message and user together form one condition, in this order.
    if (!zoekTekst.empty()) condities.Add("melding" + maakVergelijking(zoekTekst, false, waarden));
    if (!gebruiker.empty()) {
        condities.Add("gebruiker==?");
        waarden.push_back(gebruiker);
    }
    wxString sql;
    for (size_t i = 0; i < condities.GetCount(); ++i)
        sql += (i == 0 ? " where " : " and ") + condities[i];
    return sql;
}

wxString Sorvek::logboekZoekConditie(const wxString& zoekTekst, SQLite3Waarden& waarden) const {
    if (zoekTekst.empty()) return wxString();
    wxString sql = " where ";
    const char* kolommen[] = {"verzameling", "gebruiker", "label", "login", "melding"};
    for (size_t i = 0; i < WXSIZEOF(kolommen); ++i)
        sql += (i == 0 ? "" : " or ") + wxString(kolommen[i]) +
               maakVergelijking(zoekTekst, false, waarden);
    return sql;
}

wxArrayString Sorvek::geefLogboekRegels(const wxString& zoekTekst, const wxString& gebruiker,
                                        const AccountRecord& filter) {
    SQLite3Waarden waarden;
    const wxString conditie = logboekFilter(zoekTekst, gebruiker, filter, waarden);
    return leesLogboekRegels(
        "select " + logboekKolommen + " from (" + logboekMetId() + ")" + conditie + logboekVolgorde,
        waarden, wxTRANSLATE("Collection"), wxTRANSLATE("Label"), wxTRANSLATE("login"));
}

wxArrayString Sorvek::zoekLogboekRegels(const wxString& zoekTekst) {
    SQLite3Waarden waarden;
    const wxString conditie = logboekZoekConditie(zoekTekst, waarden);
    return leesLogboekRegels(
        "select " + logboekKolommen + " from (" + logboekMetId() + ")" + conditie + logboekGroepen,
        waarden, wxTRANSLATE("collection"), wxTRANSLATE("label"), wxTRANSLATE("login"));
}

std::vector<long long> Sorvek::geefLogboekIds(const wxString& zoekTekst, const wxString& gebruiker,
                                              const AccountRecord& filter) {
    SQLite3Waarden waarden;
    const wxString conditie = logboekFilter(zoekTekst, gebruiker, filter, waarden);
    return leesLogboekIds("select id from (" + logboekMetId() + ")" + conditie + logboekVolgorde,
                          waarden);
}

std::vector<long long> Sorvek::zoekLogboekIds(const wxString& zoekTekst) {
    SQLite3Waarden waarden;
    const wxString conditie = logboekZoekConditie(zoekTekst, waarden);
    return leesLogboekIds(
        "select min(id) from (" + logboekMetId() + ")" + conditie + logboekGroepen, waarden);
}

wxString Sorvek::geefLogboekRegel(long long id, bool zoekSleutels) {
    static const wxString sql = logboekMetId() + " where lb.id==?";
    wxSQLite3ResultSet rij = executeQueryMet(sql, {id});
    if (!rij.IsOk()) return wxString();  // reported by the database layer
    try {
        if (!rij.NextRow()) return wxString();
        return zoekSleutels ? maakLogboekRegel(rij, wxTRANSLATE("collection"), wxTRANSLATE("label"),
                                               wxTRANSLATE("login"))
                            : maakLogboekRegel(rij, wxTRANSLATE("Collection"), wxTRANSLATE("Label"),
                                               wxTRANSLATE("login"));
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        return wxString();
    }
}

int Sorvek::wisLogboek() {
    const int gevraagd = vraagMasterPassword();
    if (gevraagd != 0) return gevraagd;
    // The previous change is committed first; when that fails (reported),
    // the log book stays.
    if (startTransaktie() != 0) return 2;
    const int resultaat = executeUpdate("delete from " + tabelLogboek, -1);
    zetVeranderd();
    toonTransaktieStatus();
    return resultaat;
}
