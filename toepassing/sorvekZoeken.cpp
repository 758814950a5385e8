// Account search and reading: every question goes to the accounts view, so a
// collection is named by its name; every value reaches SQLite as a bound
// parameter.
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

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
        leesAccountsIn(queryResultaat, resultaat, 0);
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
        leesAccountsIn(rijen, resultaat, 0);
        return 0;
    } catch (const wxSQLite3Exception& e) {
        resultaat.Clear();
        // The read can take the transaction along (a page of the cache
        // written out to make room meets a full disk): then the loss of the
        // work it held is what is said, once, not the read's own error.
        if (controleerImport() == 0 && !volgWeggenomenTransaktie()) meldFout(e);
        return 2;
    }
}

namespace {

// The accounts view's rows matching every non-empty key part.
wxString accountsMetSleutel(const wxString& verzameling, const wxString& label,
                            const wxString& login, SQLite3Waarden& waarden) {
    wxArrayString delen;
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
    return sql;
}

}  // namespace

int Sorvek::geefAccounts(const wxString& verzameling, const wxString& label, const wxString& login,
                         AccountRecordArray& resultaat) {
    SQLite3Waarden waarden;
    const wxString sql = accountsMetSleutel(verzameling, label, login, waarden);
    return leesAccountsUit(sql, waarden, resultaat);
}

wxArrayString Sorvek::geefLabels(const wxString& verzameling) {
    // The same statement as the accounts' own, so the same order; of each
    // row only the label is read.
    SQLite3Waarden waarden;
    const wxString sql = accountsMetSleutel(verzameling, wxString(), wxString(), waarden);
    wxArrayString labels;
    wxSQLite3ResultSet rijen = executeQueryMet(sql, waarden);
    if (!rijen.IsOk()) return labels;  // reported by the database layer
    try {
        const int kolom = rijen.FindColumnIndex("label");
        while (rijen.NextRow()) labels.Add(rijen.GetString(kolom));
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        labels.Clear();
    }
    return labels;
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

// The column's text as GetString gives it (NULL an empty text) written into
// doel: plain ASCII bytes, as nearly all are, are widened in a scratch
// buffer, so the text costs one allocation in its final place.
void zetTekst(const unsigned char* ruw, int lengte, wxString& doel,
              std::vector<wchar_t>& kladblok) {
    const char* bytes = reinterpret_cast<const char*>(ruw);
    if (!bytes || lengte <= 0) {
        doel.clear();
        return;
    }
    const size_t n = static_cast<size_t>(lengte);
    if (kladblok.size() < n) kladblok.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            doel = wxString::FromUTF8(bytes, n);
            return;
        }
        kladblok[i] = static_cast<wchar_t>(c);
    }
    doel.assign(kladblok.data(), n);
}

void leesTekstIn(wxSQLite3ResultSet& rijen, int kolom, wxString& doel,
                 std::vector<wchar_t>& kladblok) {
    int lengte = 0;
    const unsigned char* bytes = rijen.GetBlob(kolom, lengte);
    zetTekst(bytes, lengte, doel, kladblok);
}

}  // namespace

void Sorvek::voegAccountsToe(wxSQLite3ResultSet& rijen, AccountRecordArray& doel) {
    leesAccountsIn(rijen, doel, doel.GetCount());
}

void Sorvek::leesAccountsIn(wxSQLite3ResultSet& rijen, AccountRecordArray& doel, size_t vanaf) {
    const int verzameling = rijen.FindColumnIndex("verzameling");
    const int label = rijen.FindColumnIndex("label");
    const int login = rijen.FindColumnIndex("login");
    const int pwd = rijen.FindColumnIndex("pwd");
    const int sleutelveld2 = rijen.FindColumnIndex("sleutelveld2");
    const int url = rijen.FindColumnIndex("url");
    const int commentaar = rijen.FindColumnIndex("commentaar");
    const int datum = rijen.FindColumnIndex("datum");
    const int geheimKolommen[aantalOpgeslagenSleutelvelden] = {pwd, sleutelveld2};
    // Making a local date asks the C library for the time zone each time;
    // accounts share few distinct dates, so each is made once per read.
    std::unordered_map<std::string, wxDateTime> datums;
    std::string datumTekst;
    std::vector<wchar_t> kladblok;
    // Consecutive rows mostly share their collection: its text is read once.
    std::string vorigeVerzamelingBytes;
    wxString vorigeVerzameling;
    size_t rij = std::min(vanaf, doel.GetCount());
    while (rijen.NextRow()) {
        int lengte = 0;
        const unsigned char* datumBytes = rijen.GetBlob(datum, lengte);
        datumTekst.assign(datumBytes ? reinterpret_cast<const char*>(datumBytes) : "",
                          datumBytes ? static_cast<size_t>(lengte) : 0);
        auto gevonden = datums.find(datumTekst);
        if (gevonden == datums.end())
            gevonden = datums.emplace(datumTekst, leesDatum(wxString::FromUTF8(datumTekst))).first;
        const char* verzamelingBytes =
            reinterpret_cast<const char*>(rijen.GetBlob(verzameling, lengte));
        const size_t verzamelingLengte = verzamelingBytes ? static_cast<size_t>(lengte) : 0;
        if (vorigeVerzamelingBytes.compare(0, std::string::npos,
                                           verzamelingBytes ? verzamelingBytes : "",
                                           verzamelingLengte) != 0) {
            vorigeVerzamelingBytes.assign(verzamelingBytes ? verzamelingBytes : "",
                                          verzamelingLengte);
            zetTekst(reinterpret_cast<const unsigned char*>(verzamelingBytes),
                     static_cast<int>(verzamelingLengte), vorigeVerzameling, kladblok);
        }

        // A record already in the array is filled again in place: its texts
        // keep their memory, so refilling a list of about the same accounts
        // allocates next to nothing. Every member is set for every row.
        if (rij == doel.GetCount()) doel.Add(new AccountRecord(gevonden->second));
        AccountRecord& record = doel[rij++];
        record.datum = gevonden->second;
        record.verzameling = vorigeVerzameling;
        leesTekstIn(rijen, label, record.label, kladblok);
        leesTekstIn(rijen, login, record.login, kladblok);
        leesTekstIn(rijen, url, record.url, kladblok);
        leesTekstIn(rijen, commentaar, record.commentaar, kladblok);
        record.commentaarVersleuteld = VersleuteldBlok::isVolledig(record.commentaar);
        // An empty secret column gets its field's placeholder, as the full
        // constructor gives it.
        wxArrayString& velden = record.sleutelvelden;
        if (velden.GetCount() != static_cast<size_t>(aantalSleutelvelden)) {
            velden.Clear();
            velden.Alloc(aantalSleutelvelden);
            for (int i = 0; i < aantalSleutelvelden; ++i) velden.Add(wxEmptyString);
        }
        for (int i = 0; i < aantalSleutelvelden; ++i) {
            const unsigned char* geheim =
                i < aantalOpgeslagenSleutelvelden ? rijen.GetBlob(geheimKolommen[i], lengte) : nullptr;
            wxString& veld = velden[static_cast<size_t>(i)];
            if (geheim && lengte > 0) zetTekst(geheim, lengte, veld, kladblok);
            // Bytes that are no UTF-8 give an empty text, as in GetString.
            if (!geheim || lengte <= 0 || veld.empty()) veld = sleutelveldPlaatshouders[i];
        }
    }
    // Records beyond the last row belong to an earlier, longer read.
    if (rij < doel.GetCount()) doel.RemoveAt(rij, doel.GetCount() - rij);
}

AccountRecordArray Sorvek::leesAccounts(wxSQLite3ResultSet& rijen) {
    AccountRecordArray gelezen;
    voegAccountsToe(rijen, gelezen);
    return gelezen;
}
