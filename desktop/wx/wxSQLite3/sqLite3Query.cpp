// SQLite3Basis: the statement runners, the readers of rows, names and counts,
// and the texts that go into SQL (literals, identifiers, LIKE and GLOB
// patterns, ORDER BY).
//
// Every wrapper error is caught here and reported as "SQLite3 error:" with
// the engine's message; the caller gets a result code or an empty result.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"

namespace {

// A table name, optionally preceded by a schema and a ".", as it may stand in
// SQL.
wxString citeerTabelNaam(const wxString& naam) {
    // Only the first dot splits the name, so a later one stays inside the quoted table part:
    // temp.my.list becomes temp."my.list". Quoting the whole name at once would turn main.items
    // into the single identifier "main.items", which names no schema.
    const size_t punt = naam.find('.');
    if (punt == wxString::npos) return SQLite3Basis::citeerNaam(naam);
    return SQLite3Basis::citeerNaam(naam.Left(punt)) + "." + SQLite3Basis::citeerNaam(naam.Mid(punt + 1));
}

}  // namespace

// ---- statement runners --------------------------------------------------------

void SQLite3Basis::bindWaarden(wxSQLite3Statement& opdracht, const SQLite3Waarden& waarden) {
    // SQLite numbers statement parameters from 1, not 0. The index moves on once per value, also
    // for an empty one, so the values must stand in the order of the question marks: a text, the
    // number 5 and an empty value go to parameters 1, 2 and 3, the last as NULL.
    int index = 1;
    for (const SQLite3Waarde& waarde : waarden) {
        switch (waarde.geefSoort()) {
            case SQLite3Waarde::Soort::tekst:
                opdracht.Bind(index, waarde.geefTekst());
                break;
            case SQLite3Waarde::Soort::geheelGetal:
                opdracht.Bind(index, wxLongLong(waarde.geefGetal()));
                break;
            case SQLite3Waarde::Soort::leeg:
                opdracht.BindNull(index);
                break;
        }
        ++index;
    }
}

// An empty result set stands for failure here, so a caller must test IsOk() before reading rows;
// the status field is left alone. A query that runs but finds no rows is no failure.
wxSQLite3ResultSet SQLite3Basis::executeQuery(const wxString& sql, bool) {
    try {
        wxSQLite3ResultSet resultaat = ExecuteQuery(sql);
        if (resultaat.IsOk()) return resultaat;
        wxLogError("%s", _("Database Query Error"));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    return wxSQLite3ResultSet();
}

// Works as executeQuery does, but through a prepared statement, so that the values reach SQLite as
// data and need no quoting in the text.
wxSQLite3ResultSet SQLite3Basis::executeQueryMet(const wxString& sql, const SQLite3Waarden& waarden) {
    try {
        wxSQLite3Statement opdracht = PrepareStatement(sql);
        bindWaarden(opdracht, waarden);
        wxSQLite3ResultSet resultaat = opdracht.ExecuteQuery();
        if (resultaat.IsOk()) return resultaat;
        wxLogError("%s", _("Database Query Error"));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    return wxSQLite3ResultSet();
}

int SQLite3Basis::executeQueryExternResultaat(const wxString& sql, wxSQLite3ResultSet& resultaat) {
    return executeQueryExternResultaatMet(sql, SQLite3Waarden(), resultaat);
}

// Returns 0 with a usable set in the caller's variable, or 2 with that variable emptied and status
// set to statusFout. Without values the text is run directly, and nothing is prepared or bound
// here.
int SQLite3Basis::executeQueryExternResultaatMet(const wxString& sql, const SQLite3Waarden& waarden,
                                                 wxSQLite3ResultSet& resultaat) {
    try {
        if (waarden.empty()) {
            resultaat = ExecuteQuery(sql);
        } else {
            wxSQLite3Statement opdracht = PrepareStatement(sql);
            bindWaarden(opdracht, waarden);
            resultaat = opdracht.ExecuteQuery();
        }
        if (resultaat.IsOk()) return 0;
        wxLogError("%s", _("Database Query Error"));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    // Without this the caller's variable could still hold the rows of an earlier query after a
    // failure. The assignment has its own try because it can throw too, and the error code must
    // still be returned then.
    try {
        resultaat = wxSQLite3ResultSet();
    } catch (const wxSQLite3Exception&) {
        // Releasing the caller's earlier result set gave its old error again.
    }
    status = statusFout;
    return 2;
}

int SQLite3Basis::executeScalar(const wxString& sql) { return executeScalarMet(sql, SQLite3Waarden()); }

// On an error the result is -1 and status becomes statusFout. A query whose own value can be -1
// can't be told from a failure by the result alone; counts can, which is why the existence tests
// below compare with > 0.
int SQLite3Basis::executeScalarMet(const wxString& sql, const SQLite3Waarden& waarden) {
    try {
        if (waarden.empty()) return ExecuteScalar(sql);
        wxSQLite3Statement opdracht = PrepareStatement(sql);
        bindWaarden(opdracht, waarden);
        return opdracht.ExecuteScalar();
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        status = statusFout;
        return -1;
    }
}

// Returns 0 when the number of changed rows is the expected one, and 2 otherwise; an expected
// number of -1 accepts every outcome. The number is compared after the statements have run, so a 2
// for a wrong number does not mean that nothing was changed. Unlike the scalar readers, this
// leaves status as it was.
int SQLite3Basis::executeUpdate(const wxString& sql, int verwachtAantal) {
    try {
        // The wrapper runs every statement of the text, one after the other.
        const int aantal = ExecuteUpdate(sql);
        if (verwachtAantal == -1 || aantal == verwachtAantal) return 0;
        wxLogError("%s", _("Database Execute Error"));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    return 2;
}

// Follows the same rule for the expected number as executeUpdate, but takes a text that is
// prepared as one statement with its values bound.
int SQLite3Basis::executeUpdateMet(const wxString& sql, const SQLite3Waarden& waarden, int verwachtAantal) {
    try {
        wxSQLite3Statement opdracht = PrepareStatement(sql);
        bindWaarden(opdracht, waarden);
        const int aantal = opdracht.ExecuteUpdate();
        if (verwachtAantal == -1 || aantal == verwachtAantal) return 0;
        wxLogError("%s", _("Database Execute Error"));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
    }
    return 2;
}

// Reads the first column only, and a NULL becomes an empty string, so the list keeps one entry per
// row. Moving to the next row can fail after some rows were read; the list is then emptied, so a
// caller doesn't take a part for the whole.
wxArrayString SQLite3Basis::executeStringQuery(const wxString& sql, bool trace) {
    wxArrayString teksten;
    wxSQLite3ResultSet resultaat = executeQuery(sql, trace);
    if (!resultaat.IsOk()) return teksten;
    try {
        while (resultaat.NextRow()) teksten.Add(resultaat.IsNull(0) ? wxString() : resultaat.GetAsString(0));
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        teksten.Clear();
    }
    return teksten;
}

// ---- readers ----------------------------------------------------------------

int SQLite3Basis::geefAantalRijen(const wxString& tabel) {
    // A failure comes through as the -1 of executeScalar, which differs from the 0 of an empty
    // table.
    return executeScalar(wxS("select count(*) from ") + citeerTabelNaam(tabel));
}

wxArrayString SQLite3Basis::geefKolomNamen(const wxString& tabel, bool eersteKolomOok) {
    wxArrayString namen;
    wxSQLite3ResultSet resultaat;
    const size_t punt = tabel.find('.');
    // Both names are bound values of the table-valued pragma.
    const int uitkomst =
        punt == wxString::npos
            ? executeQueryExternResultaatMet(wxS("select name from pragma_table_info(?)"), {tabel}, resultaat)
            : executeQueryExternResultaatMet(wxS("select name from pragma_table_info(?,?)"),
                                             {tabel.Mid(punt + 1), tabel.Left(punt)}, resultaat);
    if (uitkomst != 0) return namen;
    try {
        bool eerste = true;
        while (resultaat.NextRow()) {
            if (eerste && !eersteKolomOok) {
                eerste = false;
                continue;
            }
            eerste = false;
            namen.Add(resultaat.IsNull(0) ? wxString() : resultaat.GetAsString(0));
        }
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        status = statusFout;
    }
    return namen;
}

// A result of 0 can mean a missing table, a failed query, or a table whose only column was
// skipped.
int SQLite3Basis::geefAantalKolommen(const wxString& tabel, bool eersteKolomOok) {
    return static_cast<int>(geefKolomNamen(tabel, eersteKolomOok).size());
}

// Table and column are quoted where needed, but the condition goes into the text as it stands:
// values in it must already be quoted, or be question marks with their values passed to leesKolom.
// For table main.items, column naam, condition id>3, ascending and unique, the text is: select
// distinct naam from main.items where id>3 order by naam asc.
wxString SQLite3Basis::maakLeesQuery(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                                     int volgorde, bool uniek) const {
    wxString sql = uniek ? wxS("select distinct ") : wxS("select ");
    sql << citeerNaam(kolom) << " from " << citeerTabelNaam(tabel);
    if (!conditie.empty()) sql << " where " << conditie;
    sql << maakOrderBy(kolom, volgorde);
    return sql;
}

// The shared reader behind leesIntegers and leesStrings: it runs the query and hands each row to
// perRij. A false result may come after perRij has already seen some rows, so the callers clear
// what they gathered.
bool SQLite3Basis::leesKolom(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                             int volgorde, bool uniek, const SQLite3Waarden& waarden,
                             const std::function<void(wxSQLite3ResultSet&)>& perRij) {
    wxSQLite3ResultSet resultaat;
    // Kept before the query, because executeQueryExternResultaatMet sets status to statusFout when
    // it fails. Putting the old value back means that a failed read is reported and gives an empty
    // list, but leaves no lasting error state.
    const int statusVooraf = status;
    if (executeQueryExternResultaatMet(maakLeesQuery(tabel, kolom, conditie, volgorde, uniek), waarden,
                                       resultaat) != 0) {
        status = statusVooraf;
        return false;
    }
    try {
        while (resultaat.NextRow()) perRij(resultaat);
    } catch (const wxSQLite3Exception& fout) {
        meldFout(fout);
        return false;
    }
    return true;
}

wxArrayInt SQLite3Basis::leesIntegers(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                                      int volgorde, bool uniek) {
    return leesIntegers(tabel, kolom, conditie, volgorde, uniek, SQLite3Waarden());
}

wxArrayInt SQLite3Basis::leesIntegers(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                                      int volgorde, bool uniek, const SQLite3Waarden& waarden) {
    wxArrayInt getallen;
    // A NULL is read as 0, the second argument of GetInt, so it can't be told from a stored 0.
    if (!leesKolom(tabel, kolom, conditie, volgorde, uniek, waarden,
                   [&getallen](wxSQLite3ResultSet& rij) { getallen.Add(rij.GetInt(0, 0)); }))
        getallen.Clear();
    return getallen;
}

wxArrayString SQLite3Basis::leesStrings(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                                        int volgorde, bool uniek) {
    return leesStrings(tabel, kolom, conditie, volgorde, uniek, SQLite3Waarden());
}

wxArrayString SQLite3Basis::leesStrings(const wxString& tabel, const wxString& kolom, const wxString& conditie,
                                        int volgorde, bool uniek, const SQLite3Waarden& waarden) {
    wxArrayString teksten;
    if (!leesKolom(tabel, kolom, conditie, volgorde, uniek, waarden, [&teksten](wxSQLite3ResultSet& rij) {
            teksten.Add(rij.IsNull(0) ? wxString() : rij.GetAsString(0));
        }))
        teksten.Clear();
    return teksten;
}

bool SQLite3Basis::bestaatTabel(const wxString& tabel, const wxString& schema) {
    // SQLite compares object names without regard to case.
    const wxString voorvoegsel = schema.empty() ? wxString() : citeerNaam(schema) + ".";
    // The type test keeps a view of the same name from counting as a table. A failed query gives
    // -1 and so the answer false, with status set by executeScalarMet.
    return executeScalarMet(wxS("select count(*) from ") + voorvoegsel +
                                wxS("sqlite_master where type='table' and name=? collate nocase"),
                            {tabel}) > 0;
}

bool SQLite3Basis::bestaatZicht(const wxString& zicht, bool tijdelijkeOok, const wxString& schema) {
    const wxString voorvoegsel = schema.empty() ? wxString() : citeerNaam(schema) + ".";
    if (tijdelijkeOok) {
        const int aantal = executeScalarMet(wxS("select count(*) from ") + voorvoegsel +
                                                wxS("sqlite_temp_master where type='view' and name=? collate nocase"),
                                            {zicht});
        // Only a count of 0 goes on to the second query. A failure (-1) ends here as false, and a
        // view found here needs no further search.
        if (aantal != 0) return aantal > 0;
    }
    return executeScalarMet(wxS("select count(*) from ") + voorvoegsel +
                                wxS("sqlite_master where type='view' and name=? collate nocase"),
                            {zicht}) > 0;
}

// ---- texts for SQL ---------------------------------------------------------------

wxString SQLite3Basis::verdubbelApostrof(const wxString& tekst) {
    wxString uit(tekst);
    uit.Replace("'", "''");
    return uit;
}

wxString SQLite3Basis::citeer(const wxString& tekst) { return "'" + verdubbelApostrof(tekst) + "'"; }

// Accepts ASCII letters, the underscore, and digits after the first character. So _a1 passes,
// while 2de, a name with an accent or a space, and the empty name do not and get quotes in
// citeerNaam.
bool SQLite3Basis::isEenvoudigeNaam(const wxString& naam) {
    if (naam.empty()) return false;
    for (size_t i = 0; i < naam.length(); ++i) {
        const wxUniChar teken = naam[i];
        const bool letter = (teken >= 'A' && teken <= 'Z') || (teken >= 'a' && teken <= 'z') || teken == '_';
        const bool cijfer = teken >= '0' && teken <= '9';
        if (!(letter || (i > 0 && cijfer))) return false;
    }
    return true;
}

// Inside a quoted identifier a double quote is written twice: a"b becomes "a""b".
wxString SQLite3Basis::citeerNaam(const wxString& naam) {
    if (isEenvoudigeNaam(naam)) return naam;
    wxString binnen(naam);
    binnen.Replace("\"", "\"\"");
    return "\"" + binnen + "\"";
}

// Makes a pattern that finds the text anywhere in a value, with its wildcards taken literally: a_b
// becomes %%a\_b%%, where two percent signs match just as one does. The backslash is escaped as
// well, since it is the escape character itself. LIKE has no escape character by default, so when
// heeftEscape comes back true the comparison must carry an escape clause, or the added backslashes
// would be searched for.
wxString SQLite3Basis::maakLikeWaarde(const wxString& tekst, bool* heeftEscape) {
    wxString binnen;
    bool ontsnapt = false;
    for (wxUniChar teken : tekst) {
        if (teken == '\\' || teken == '%' || teken == '_') {
            binnen << '\\';
            ontsnapt = true;
        }
        binnen << teken;
    }
    if (heeftEscape != nullptr) *heeftEscape = ontsnapt;
    return binnen.empty() ? wxString(wxS("%%")) : wxS("%%") + binnen + wxS("%%");
}

wxString SQLite3Basis::maakLikePatroon(const wxString& tekst) {
    bool ontsnapt = false;
    wxString patroon = citeer(maakLikeWaarde(tekst, &ontsnapt));
    if (ontsnapt) patroon << " escape " << citeer("\\");
    return patroon;
}

wxString SQLite3Basis::maakGlobWaarde(const wxString& tekst) {
    // GLOB's own wildcards ("*", "?", "[...]") stay wildcards: they are the
    // case-sensitive search's patterns. The value reaches SQLite bound or
    // quoted, so no character of it changes the statement.
    return tekst.empty() ? wxString(wxS("*")) : "*" + tekst + "*";
}

// The apostrophes are doubled after the stars are added, so it's becomes '*it''s*'. GLOB has no
// escape clause, so none is needed here.
wxString SQLite3Basis::maakGlobPatroon(const wxString& tekst) { return citeer(maakGlobWaarde(tekst)); }

// Gives only the operator and the pattern, with a leading space, to be placed right after a column
// name. An empty search text gives an empty string, so the caller must then leave the column out
// of the condition too.
wxString SQLite3Basis::maakVergelijking(const wxString& waarde, bool ontkend) const {
    if (waarde.empty()) return wxString();
    if (globZoeken) return (ontkend ? wxS(" not glob ") : wxS(" glob ")) + maakGlobPatroon(waarde);
    return (ontkend ? wxS(" not like ") : wxS(" like ")) + maakLikePatroon(waarde);
}

// Adds exactly one value for the one question mark it returns, and none for an empty search text.
// Because bindWaarden counts by position, the pieces must stand in the statement in the order in
// which they were made. The escape character stays a literal in the text and takes no parameter.
wxString SQLite3Basis::maakVergelijking(const wxString& waarde, bool ontkend, SQLite3Waarden& waarden) const {
    if (waarde.empty()) return wxString();
    if (globZoeken) {
        waarden.push_back(maakGlobWaarde(waarde));
        return ontkend ? wxS(" not glob ?") : wxS(" glob ?");
    }
    bool ontsnapt = false;
    waarden.push_back(maakLikeWaarde(waarde, &ontsnapt));
    wxString vergelijking = ontkend ? wxS(" not like ?") : wxS(" like ?");
    if (ontsnapt) vergelijking << " escape " << citeer("\\");
    return vergelijking;
}

wxString SQLite3Basis::maakOrderBy(const wxString& kolom, int volgorde) {
    // Any order other than ascending or descending means no sorting, and the empty string can be
    // appended to a query as it is.
    if (kolom.empty() || (volgorde != volgordeOplopend && volgorde != volgordeAflopend)) return wxString();
    return wxS(" order by ") + citeerNaam(kolom) + (volgorde == volgordeOplopend ? wxS(" asc") : wxS(" desc"));
}

void SQLite3Basis::splitsKolomDefinities(const wxArrayString& lijst, wxArrayString& namen,
                                         wxArrayString& definities) {
    namen.Clear();
    definities.Clear();
    // The list holds name and definition in turn. Testing i + 1 keeps an empty list out of the
    // loop and ignores a last name without a definition: five entries give two pairs. Both outputs
    // are cleared first, so neither may be the input list itself.
    for (size_t i = 0; i + 1 < lijst.size(); i += 2) {
        namen.Add(lijst[i]);
        definities.Add(lijst[i + 1]);
    }
}
