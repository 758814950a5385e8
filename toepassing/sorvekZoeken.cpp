// Account search and reading: every question goes to the accounts view, so a
// collection is named by its name; every value reaches SQLite as a bound
// parameter.
#include <cstdio>
#include <string>
#include <unordered_map>

#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekSchema.h"
#include "toepassing/versleuteldBlok.h"

wxSQLite3Statement Sorvek::bereidVoor(const wxString& sql, const SQLite3Waarden& waarden) {
    wxSQLite3Statement opdracht = PrepareStatement(sql);
    bindWaarden(opdracht, waarden);
    return opdracht;
}

int Sorvek::leesAccountsUit(const wxString& sql, const SQLite3Waarden& waarden,
                            AccountRecordArray& resultaat) {
    const int resultaatCode = executeQueryExternResultaatMet(sql, waarden, queryResultaat);
    if (resultaatCode != 0) return resultaatCode;
    try {
        resultaat.Clear();
        voegAccountsToe(queryResultaat, resultaat);
        queryResultaat.Finalize();
        return 0;
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        queryResultaat.Finalize();
        resultaat.Clear();
        return 2;
    }
}

bool Sorvek::bestaatAccount(const wxString& verzameling, const wxString& label,
                            const wxString& login) {
    if (verzameling.empty() || label.empty() || login.empty()) return false;
    static const wxString sql = "select count(*) from " + zichtAccounts +
                                " where verzameling==? and label==? and login==?";
    return executeScalarMet(sql, {verzameling, label, login}) > 0;
}

bool Sorvek::bestaatAccount(const AccountRecord& account) {
    return bestaatAccount(account.verzameling, account.label, account.login);
}

wxString Sorvek::maakZoekConditie(int criteria, const wxString& verzameling,
                                  const wxString& zoekTekst, bool exact, SQLite3Waarden& waarden) {
    wxString conditie;
    if (!verzameling.empty()) {
        conditie = " where verzameling==?";
        waarden.push_back(verzameling);
    }
    if (zoekTekst.empty()) return conditie;
    conditie += verzameling.empty() ? " where " : " and ";

    bool ontsnapt = false;
    const wxString waarde = exact ? zoekTekst : maakLikeWaarde(zoekTekst, &ontsnapt);
    wxString vergelijking = exact ? "==?" : " like ?";
    if (ontsnapt) vergelijking += " escape '\\'";
    // An unknown criterion searches every searchable column.
    if (criteria >= 0 && criteria < aantalZoekKolommen) {
        conditie += zoekKolommen[criteria] + vergelijking;
        waarden.push_back(waarde);
    } else {
        wxString delen;
        for (int i = 0; i < aantalZoekKolommen; ++i) {
            if (i > 0) delen += " or ";
            delen += zoekKolommen[i] + vergelijking;
            waarden.push_back(waarde);
        }
        conditie += "(" + delen + ")";
    }
    return conditie;
}

bool Sorvek::heeftZoekResultaten(int criteria, const wxString& verzameling,
                                 const wxString& zoekTekst, bool exact) {
    SQLite3Waarden waarden;
    const wxString conditie = maakZoekConditie(criteria, verzameling, zoekTekst, exact, waarden);
    return executeScalarMet("select count(*) from " + zichtAccounts + conditie, waarden) > 0;
}

int Sorvek::zoekAccounts(int criteria, const wxString& verzameling, const wxString& zoekTekst,
                         bool exact, int sorteerRichting, const wxString& sorteerKolom,
                         AccountRecordArray& resultaat) {
    SQLite3Waarden waarden;
    const wxString conditie = maakZoekConditie(criteria, verzameling, zoekTekst, exact, waarden);
    wxString volgorde;
    if (isSorteerKolom(sorteerKolom) && (sorteerRichting == 1 || sorteerRichting == 2))
        volgorde = maakOrderBy(sorteerKolom, sorteerRichting);
    try {
        wxSQLite3Statement opdracht =
            bereidVoor("select * from " + zichtAccounts + conditie + volgorde, waarden);
        wxSQLite3ResultSet rijen = opdracht.ExecuteQuery();
        resultaat.Clear();
        voegAccountsToe(rijen, resultaat);
        return 0;
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        resultaat.Clear();
        return 2;
    }
}

int Sorvek::geefAccounts(const wxString& verzameling, const wxString& label,
                         const wxString& login, AccountRecordArray& resultaat) {
    wxArrayString delen;
    SQLite3Waarden waarden;
    if (!verzameling.empty()) {
        delen.Add("verzameling==?");
        waarden.push_back(verzameling);
    }
    if (!label.empty()) {
        delen.Add("label==?");
        waarden.push_back(label);
    }
    if (!login.empty()) {
        delen.Add("login==?");
        waarden.push_back(login);
    }
    wxString sql = "select * from " + zichtAccounts;
    for (size_t i = 0; i < delen.GetCount(); ++i) sql += (i == 0 ? " where " : " and ") + delen[i];
    return leesAccountsUit(sql, waarden, resultaat);
}

namespace {

// A stored date "%Y-%m-%d"; invalid for anything else (NULL included).
wxDateTime leesDatum(const wxString& tekst) {
    int jaar, maand, dag;
    char rest;
    if (tekst.length() != 10 ||
        std::sscanf(tekst.utf8_str(), "%4d-%2d-%2d%c", &jaar, &maand, &dag, &rest) != 3 ||
        tekst[4] != '-' || tekst[7] != '-' || maand < 1 || maand > 12 || dag < 1 ||
        dag > wxDateTime::GetNumberOfDays(wxDateTime::Month(maand - 1), jaar))
        return wxInvalidDateTime;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dag), wxDateTime::Month(maand - 1),
                      jaar);
}

}  // namespace

void Sorvek::voegAccountsToe(wxSQLite3ResultSet& rijen, AccountRecordArray& doel) {
    const int verzameling = rijen.FindColumnIndex("verzameling");
    const int label = rijen.FindColumnIndex("label");
    const int login = rijen.FindColumnIndex("login");
    const int pwd = rijen.FindColumnIndex("pwd");
    const int sleutelveld2 = rijen.FindColumnIndex("sleutelveld2");
    const int url = rijen.FindColumnIndex("url");
    const int commentaar = rijen.FindColumnIndex("commentaar");
    const int datum = rijen.FindColumnIndex("datum");
    // Making a local date asks the C library for the time zone each time;
    // accounts share few distinct dates, so each is made once per read.
    std::unordered_map<std::string, wxDateTime> datums;
    while (rijen.NextRow()) {
        const wxString opmerking = rijen.GetString(commentaar);
        const std::string datumTekst = rijen.GetString(datum).utf8_string();
        auto gevonden = datums.find(datumTekst);
        if (gevonden == datums.end())
            gevonden = datums.emplace(datumTekst, leesDatum(wxString::FromUTF8(datumTekst))).first;
        doel.Add(new AccountRecord(rijen.GetString(verzameling), rijen.GetString(label),
                                   rijen.GetString(login), rijen.GetString(pwd),
                                   rijen.GetString(sleutelveld2), rijen.GetString(url), opmerking,
                                   VersleuteldBlok::isVolledig(opmerking), gevonden->second));
    }
}

AccountRecordArray Sorvek::leesAccounts(wxSQLite3ResultSet& rijen) {
    AccountRecordArray gelezen;
    voegAccountsToe(rijen, gelezen);
    return gelezen;
}
