/*
 * Defines the names and SQL fragments from which the store's tables and views are built. The
 * column lists and joins are assembled on each call from the table names, so a renamed table
 * carries through to the references and joins.
 */
#include "toepassing/sorvekSchema.h"

const wxString tabelAccounts = "Accounts";
const wxString zichtAccounts = "AccountsZicht";
const wxString tabelInformatie = "Informatie";
const wxString tabelLogboek = "LogBoekMeldingen";
const wxString zichtLogboek = "LogBoekZicht";
const wxString tabelVerzamelingen = "Verzamelingen";

const wxString zoekKolommen[aantalZoekKolommen] = {"label", "login", "url", "commentaar"};

const wxString sorteerKolommen[aantalSorteerKolommen] = {
    "label", "login", "pwd", "sleutelveld2", "commentaar", "verzameling", "url", "datum"};

// Compares whole names, case included: "label" passes, "Label" and "label desc" do not.
bool isSorteerKolom(const wxString& kolom) {
    for (const wxString& k : sorteerKolommen)
        if (k == kolom) return true;
    return false;
}

namespace SorvekSql {

wxArrayString accountKolomDefinities() {
    const wxString lijst[] = {
        "id", "integer primary key",
        "verzameling", "integer default 1 references " + tabelVerzamelingen + "(id)",
        "label", "text not null collate nocase",
        "login", "text not null",
        "pwd", "text not null default 'No password entered'",
        "sleutelveld2", "text not null default 'No data entered'",
        "url", "text",
        "commentaar", "text",
        "datum", "text default '1969-06-20'",
    };
    return wxArrayString(WXSIZEOF(lijst), lijst);
}

// Label collates nocase, so within one collection "Mail" and "mail" with the same login clash,
// while a different login is accepted.
wxArrayString accountBeperkingen() {
    wxArrayString b;
    b.Add("unique(verzameling,label,login)");
    return b;
}

wxArrayString logboekKolommen() {
    const wxString lijst[] = {"datumtijd",         "gebruiker",         "vz.naam as verzameling",
                              "ac.label as label", "ac.login as login", "melding"};
    return wxArrayString(WXSIZEOF(lijst), lijst);
}

// Outer joins keep entries without a collection or account: their default -1 matches no row, and
// the joined columns are null.
wxArrayString logboekKoppelingen() {
    wxArrayString k;
    k.Add("as lb left outer join " + tabelVerzamelingen + " as vz on lb.verzameling==vz.id");
    k.Add("left outer join " + tabelAccounts + " as ac on lb.item==ac.id");
    return k;
}

}  // namespace SorvekSql
