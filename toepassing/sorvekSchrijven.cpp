// Account and collection lookups and writes. Every write that the user makes
// is one unit with its log book entry: when the entry cannot be written, the
// statement is undone as well.
#include <algorithm>
#include <limits>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekSchema.h"

// After the wrapper's header: it declares names that sqlite3.h defines as macros.
#include <sqlite3.h>

using DesktopFunkties::tussenAanhalingstekens;

namespace {

// An account's columns (verzameling,label,login,pwd,sleutelveld2,url,
// commentaar,datum) as the values of placeholders 1 to 8; an invalid date is
// NULL.
SQLite3Waarden accountWaarden(long long verzamelingId, const AccountRecord& a, const wxDateTime& datum) {
    return {verzamelingId,
            a.label,
            a.login,
            a.geefSleutelveld(0),
            a.geefSleutelveld(1),
            a.url,
            a.commentaar,
            datum.IsValid() ? SQLite3Waarde(datum.Format("%Y-%m-%d")) : SQLite3Waarde::leeg()};
}

wxString sleutelTekst(const AccountRecord& a) { return tussenAanhalingstekens(a.label + ":" + a.login, false); }

wxString onbekendeVerzameling(const wxString& naam) {
    return _("The collection") + tussenAanhalingstekens(naam, true) + _("does not exist.");
}

wxString geenIdOver() {
    return _("No row id is left above the ids in use and named in the log book.");
}

bool isGeenId(const SQLite3Waarde& id) { return id.geefSoort() == SQLite3Waarde::Soort::leeg; }

// A write that another row's unique key refused (a collection's name, an
// account's collection, label and login): said in the program's own words.
bool isBezetteSleutel(const wxSQLite3Exception& e) {
    return e.GetExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE;
}

wxString bezetteNaam(const wxString& naam) {
    return _("A collection named") + tussenAanhalingstekens(naam, true) +
           _("already exists. Please choose another name.");
}

}  // namespace

int Sorvek::beginWijziging(bool beginTransaktie, const wxString& kop) {
    if (!beginTransaktie || startTransaktie() == 0) return 0;
    if (isVervangen()) {
        // The layer has said what became of the file and of the work.
        DesktopFunkties::wxErrorVeilig(kop + " " + geefVervangenReden() +
                                       _(", so this change was not made."));
        return 2;
    }
    // The layer has reported the previous change as pending or lost.
    DesktopFunkties::wxErrorVeilig(kop + _("The previous change could not be saved, so this change was not made."));
    return 2;
}

void Sorvek::noteerWijziging(const wxString& wat, bool beginTransaktie) {
    // An import is named as a whole (beginImport).
    if (!importEenheid.empty() && !beginTransaktie) return;
    // Inside a batch the first change names the whole transaction (without
    // the blank after its quoted key).
    const wxString& nu = geefWijzigingOmschrijving();
    if (beginTransaktie || nu.empty())
        zetWijzigingOmschrijving(wat.Strip(wxString::trailing));
    else if (!nu.EndsWith(" ..."))
        zetWijzigingOmschrijving(nu + " ...");
}

bool Sorvek::weigerNul(const wxString& kop, std::initializer_list<wxString> velden) {
    for (const wxString& veld : velden) {
        if (veld.find(wxUniChar(0u)) != wxString::npos) {
            // The key in the lead text may hold the NUL itself.
            wxString zichtbaar = kop;
            zichtbaar.Replace(wxString(wxUniChar(0u)), "\\0");
            DesktopFunkties::wxErrorVeilig(zichtbaar + _("A field holds a NUL character, which cannot be stored."));
            return true;
        }
    }
    return false;
}

bool Sorvek::weigerNul(const wxString& kop, const AccountRecord& a) {
    if (weigerNul(kop, {a.verzameling, a.label, a.login, a.url, a.commentaar})) return true;
    for (size_t i = 0; i < a.sleutelvelden.GetCount(); ++i)
        if (weigerNul(kop, {a.sleutelvelden[i]})) return true;
    return false;
}

int Sorvek::alsEenheid(const wxString& naam, const std::function<int()>& werk) {
    // Nothing is written into a file that another program has replaced.
    if (volgVervangenBestand()) {
        DesktopFunkties::wxErrorVeilig(geefVervangenReden() + _(", so this change was not made."));
        return 2;
    }
    // Without a transaction around it (no transaction mode) the savepoint
    // is the transaction, and its release is the commit.
    const bool eigenTransaktie = !inTransaktie();
    try {
        ExecuteUpdate("savepoint " + naam);
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        return 2;
    }
    ++eenheidDiepte;
    const int resultaat = werk();
    --eenheidDiepte;
    // After some failures (a full disk, an I/O error) SQLite has undone the
    // whole transaction, and the savepoint with it: nothing is left to undo
    // or release. This can happen on a read inside werk, which werk may not
    // see as its own failure: the unit failed all the same. The work that
    // transaction held before the unit (the pending change, safe mode's
    // savepoint) went with it: that loss is reported and counted, so the
    // window shows the database as it is and leaves safe mode. An import
    // reports its loss as a whole (controleerImport).
    if (!inTransaktie()) {
        if (!eigenTransaktie && importEenheid.empty()) volgWeggenomenTransaktie();
        return resultaat != 0 ? resultaat : 2;
    }
    try {
        if (resultaat != 0) ExecuteUpdate("rollback to " + naam);
        ExecuteUpdate("release " + naam);
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        if (eigenTransaktie && resultaat == 0 && eindigVerlorenTransaktie()) {
            // The commit failed and SQLite rolled the file back.
            zetWijzigingOmschrijving(wxEmptyString);
            noteerVerlies(_("The last change could not be saved and is lost."));
        }
        return resultaat != 0 ? resultaat : 2;
    }
    return resultaat;
}

int Sorvek::schrijfAlsEenheid(const std::function<int()>& werk) {
    const int resultaat = alsEenheid("sorvekSchrijven", werk);
    if (resultaat == 0) {
        zetVeranderd();
        toonTransaktieStatus();
    }
    return resultaat;
}

long long Sorvek::leesId(const wxString& sql, const SQLite3Waarden& waarden) {
    try {
        wxSQLite3Statement opdracht = bereidVoor(sql, waarden);
        wxSQLite3ResultSet rijen = opdracht.ExecuteQuery();
        return rijen.NextRow() ? rijen.GetInt64(0).GetValue() : -1;
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        return -1;
    }
}

SQLite3Waarde Sorvek::nieuwRijId(bool account) {
    static const wxString laatsteRij = "select ifnull(max(id),0) from " + tabelLogboek;
    // Only whole numbers can name a row (a column of integer affinity keeps
    // every other value as text or a fraction, which max would rank first).
    static const wxString genoemd =
        "select ifnull(max(case when typeof(item)=='integer' then item end),0),"
        "ifnull(max(case when typeof(verzameling)=='integer' then verzameling end),0) from " +
        tabelLogboek + " where id>?";
    static const wxString hoogsteAccount = "select ifnull(max(id),0) from " + tabelAccounts;
    static const wxString hoogsteVerzameling =
        "select ifnull(max(id),0) from " + tabelVerzamelingen;
    auto getal = [this](const wxString& sql, const SQLite3Waarden& waarden, int kolom) {
        wxSQLite3Statement opdracht = bereidVoor(sql, waarden);
        wxSQLite3ResultSet rij = opdracht.ExecuteQuery();
        return rij.NextRow() ? rij.GetInt64(kolom).GetValue() : 0LL;
    };
    if (logboekIds.opening != geefOpeningNummer()) logboekIds = LogboekIds{geefOpeningNummer()};
    // Log book rows are only added, or taken away by an undo or the
    // clearing: only the rows added since the last look are read (the max of
    // a column without an index reads every row it covers). After rows went,
    // the ids found stay as a bound, and the rows from there on are read
    // again when they come.
    const long long laatste = getal(laatsteRij, {}, 0);
    if (laatste < logboekIds.gelezenTot) logboekIds.gelezenTot = laatste;
    if (laatste > logboekIds.gelezenTot) {
        wxSQLite3Statement opdracht = bereidVoor(genoemd, {logboekIds.gelezenTot});
        wxSQLite3ResultSet rij = opdracht.ExecuteQuery();
        if (rij.NextRow()) {
            logboekIds.account = std::max(logboekIds.account, rij.GetInt64(0).GetValue());
            logboekIds.verzameling = std::max(logboekIds.verzameling, rij.GetInt64(1).GetValue());
        }
        logboekIds.gelezenTot = laatste;
    }
    // The ids handed out count as named: an entry written since about such
    // a row lies among the rows not read yet.
    long long& grens = account ? logboekIds.account : logboekIds.verzameling;
    const long long hoogste = getal(account ? hoogsteAccount : hoogsteVerzameling, {}, 0);
    const long long bovenGrens = std::max(grens, hoogste);
    // The first row of an empty collection table is collection 1, the
    // collection of an account stored without one, unless an entry names 1.
    static const wxString eersteVerzameling =
        "select not exists(select 1 from " + tabelVerzamelingen +
        ") and not exists(select 1 from " + tabelLogboek + " where verzameling==1)";
    if (!account && hoogste <= 0 && bovenGrens >= 1 && getal(eersteVerzameling, {}, 0) != 0)
        return SQLite3Waarde(1);
    if (bovenGrens >= std::numeric_limits<long long>::max()) return SQLite3Waarde::leeg();
    grens = bovenGrens + 1;
    return SQLite3Waarde(grens);
}

long long Sorvek::geefVerzamelingId(const wxString& naam) {
    static const wxString sql = "select id from " + tabelVerzamelingen + " where naam==?";
    return leesId(sql, {naam});
}

long long Sorvek::geefAccountId(const AccountRecord& account) {
    static const wxString sql = "select ac.id from " + tabelAccounts + " as ac inner join " +
                                tabelVerzamelingen +
                                " as vz on ac.verzameling==vz.id"
                                " where vz.naam==? and ac.label==? and ac.login==?";
    return leesId(sql, {account.verzameling, account.label, account.login});
}

wxArrayString Sorvek::geefVerzamelingNamen() {
    static const wxString sql = "select naam from " + tabelVerzamelingen + " order by naam asc";
    wxArrayString namen;
    try {
        wxSQLite3ResultSet rijen = ExecuteQuery(sql);
        while (rijen.NextRow()) namen.Add(rijen.GetString(0));
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        namen.Clear();
    }
    return namen;
}

AccountRecordArray Sorvek::geefAlleAccounts() {
    static const wxString sql = "select * from " + zichtAccounts;
    AccountRecordArray alle;
    leesAccountsUit(sql, SQLite3Waarden(), alle);
    return alle;
}

AccountRecord Sorvek::geefAccount(const wxString& verzameling, const wxString& label,
                                  const wxString& login) {
    AccountRecordArray gevonden;
    if (geefAccounts(verzameling, label, login, gevonden) != 0) {
        DesktopFunkties::wxErrorVeilig(_("Error retrieving information for the selected account."));
        return AccountRecord();
    }
    return gevonden.GetCount() == 1 ? gevonden[0] : AccountRecord();
}

int Sorvek::voegToe(const AccountRecord& account, bool beginTransaktie) {
    static const wxString sql =
        "insert into " + tabelAccounts +
        " (verzameling,label,login,pwd,sleutelveld2,url,commentaar,datum,id)"
        " values (?,?,?,?,?,?,?,?,?)";
    const AccountRecord a(account);
    const wxString kop = _("Error whilst adding account:") + sleutelTekst(a) + ":";
    if (weigerNul(kop, a)) return 5;
    if (beginWijziging(beginTransaktie, kop) != 0) return 5;
    const long long id = geefVerzamelingId(a.verzameling);
    if (id < 0) {
        DesktopFunkties::wxErrorVeilig(kop + onbekendeVerzameling(a.verzameling));
        return 5;
    }
    const int resultaat = schrijfAlsEenheid([&] {
        try {
            SQLite3Waarden waarden = accountWaarden(id, a, a.datum);
            waarden.push_back(nieuwRijId(true));
            if (isGeenId(waarden.back())) {
                DesktopFunkties::wxErrorVeilig(kop + geenIdOver());
                return 5;
            }
            wxSQLite3Statement opdracht = bereidVoor(sql, waarden);
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            DesktopFunkties::wxErrorVeilig(kop + e.GetMessage());
            return 5;
        }
        return doeLogMelding(_("This account entry was created and added to the collection:") +
                                 DesktopFunkties::tussenBlokhaken(
                                     " " + a.verzameling + "," + a.label + "," + a.login, false),
                             a, false);
    });
    if (resultaat == 0) noteerWijziging(_("adding the account") + tussenAanhalingstekens(a.label + ":" + a.login, true), beginTransaktie);
    return resultaat;
}

int Sorvek::schrijfAccount(const AccountRecord& oud, const AccountRecord& nieuw,
                           const wxDateTime& datum) {
    static const wxString sql = "update " + tabelAccounts +
                                " set verzameling=?,label=?,login=?,pwd=?,sleutelveld2=?,url=?,"
                                "commentaar=?,datum=coalesce(?,datum)"
                                " where verzameling==? and label==? and login==?";
    const wxString kop = _("Error whilst modifying account:") + sleutelTekst(oud) + ":";
    if (weigerNul(kop, nieuw)) return 2;
    const long long oudId = geefVerzamelingId(oud.verzameling);
    const long long nieuwId = oudId >= 0 ? geefVerzamelingId(nieuw.verzameling) : -1;
    if (oudId < 0 || nieuwId < 0) {
        DesktopFunkties::wxErrorVeilig(
            kop + onbekendeVerzameling(oudId < 0 ? oud.verzameling : nieuw.verzameling));
        return 2;
    }
    try {
        SQLite3Waarden waarden = accountWaarden(nieuwId, nieuw, datum);
        waarden.insert(waarden.end(), {oudId, oud.label, oud.login});
        wxSQLite3Statement opdracht = bereidVoor(sql, waarden);
        const int rijen = opdracht.ExecuteUpdate();
        opdracht.Finalize();
        if (rijen != 1) {
            DesktopFunkties::wxErrorVeilig(kop + _("No account with this key exists."));
            return 2;
        }
    } catch (const wxSQLite3Exception& e) {
        DesktopFunkties::wxErrorVeilig(
            kop +
            (isBezetteSleutel(e)
                 ? " " + _("The collection") + tussenAanhalingstekens(nieuw.verzameling, true) +
                       _("already holds an account with this label and login.")
                 : e.GetMessage()));
        return 2;
    }
    return 0;
}

int Sorvek::vervang(const AccountRecord& oud, const AccountRecord& nieuw, bool logWijzigingen,
                    bool beginTransaktie) {
    if (beginWijziging(beginTransaktie, _("Error whilst modifying account:") + sleutelTekst(oud) + ":") != 0)
        return 2;
    const int resultaat = alsEenheid("sorvekSchrijven", [&] {
        const int geschreven = schrijfAccount(oud, nieuw, wxDateTime::Today());
        if (geschreven != 0 || !logWijzigingen) return geschreven;

        const wxArrayShort gelijk = vergelijkSleutelvelden(nieuw, oud);
        // Without a verdict on the passwords (the new account cannot be
        // decrypted) they count as changed when their stored texts differ.
        auto sleutelGelijk = [&](int i) {
            return gelijk.IsEmpty() ? nieuw.geefSleutelveld(i) == oud.geefSleutelveld(i)
                                    : gelijk[static_cast<size_t>(i)] != 0;
        };
        wxString melding = _("This account had the following fields changed:");
        auto voegToeVeld = [&](const wxString& naam) {
            melding += DesktopFunkties::tussenSpaties(naam + ",");
        };
        if (nieuw.label != oud.label) voegToeVeld(_("label"));
        if (nieuw.login != oud.login) voegToeVeld(_("login"));
        if (!sleutelGelijk(0)) voegToeVeld(_("primary password"));
        if (!sleutelGelijk(1)) voegToeVeld(_("secondary password"));
        if (nieuw.url != oud.url) voegToeVeld(_("URL"));
        if (nieuw.commentaar != oud.commentaar)
            melding += DesktopFunkties::tussenSpaties(_("remarks"));
        if (melding.EndsWith(", ")) melding.erase(melding.length() - 2, 1);
        return doeLogMelding(melding, nieuw, false);
    });
    if (resultaat == 0) noteerWijziging(_("modifying the account") + tussenAanhalingstekens(oud.label + ":" + oud.login, true), beginTransaktie);
    if (resultaat == 0 && logWijzigingen) {
        zetVeranderd();
        toonTransaktieStatus();
    }
    return resultaat;
}

int Sorvek::vervangAlle(const AccountRecordArray& oud, const AccountRecordArray& nieuw,
                        bool beginTransaktie) {
    if (beginWijziging(beginTransaktie, wxString()) != 0) return 2;
    if (oud.IsEmpty()) return 5;
    if (oud.GetCount() != nieuw.GetCount()) {
        DesktopFunkties::wxErrorVeilig(_("The lists of old and new accounts differ in length."));
        return 2;
    }
    // All pairs or none: re-encryption changes no content, so every account
    // keeps its own date.
    return alsEenheid("sorvekReeks", [&] {
        for (size_t i = 0; i < oud.GetCount(); ++i) {
            const int resultaat = schrijfAccount(oud[i], nieuw[i], nieuw[i].datum);
            if (resultaat != 0) return resultaat;
        }
        return 0;
    });
}

int Sorvek::verwijder(const AccountRecord& account, bool beginTransaktie) {
    static const wxString sql = "delete from " + tabelAccounts +
                                " where verzameling==(select id from " + tabelVerzamelingen +
                                " where naam==?) and label==? and login==?";
    const wxString kop = _("Error whilst deleting account:") + sleutelTekst(account) + ":";
    if (beginWijziging(beginTransaktie, kop) != 0) return 2;
    const int resultaat = schrijfAlsEenheid([&] {
        try {
            wxSQLite3Statement opdracht =
                bereidVoor(sql, {account.verzameling, account.label, account.login});
            const int rijen = opdracht.ExecuteUpdate();
            opdracht.Finalize();
            if (rijen == 0) {
                DesktopFunkties::wxErrorVeilig(kop + _("No account with this key exists."));
                return 2;
            }
        } catch (const wxSQLite3Exception& e) {
            meldFout(e);
            return 2;
        }
        return doeLogMelding(_("An account was deleted from collection") +
                                 tussenAanhalingstekens(account.verzameling, true) +
                                 _("with this label and login") +
                                 tussenAanhalingstekens(account.label + " " + account.login, true),
                             false);
    });
    if (resultaat == 0) noteerWijziging(_("deleting the account") + tussenAanhalingstekens(account.label + ":" + account.login, true), beginTransaktie);
    return resultaat;
}

int Sorvek::voegToe(const CollectionRecord& verzameling, bool beginTransaktie) {
    static const wxString sql =
        "insert into " + tabelVerzamelingen + " (naam,beschrijving,id) values (?,?,?)";
    if (isAlleenLezen()) {
        DesktopFunkties::wxErrorVeilig(_("The database needs to be modified, but it is opened as "
                                         "read-only. Please close and re-open it in read-write mode."));
        return 1;
    }
    const wxString kop = _("Error whilst adding collection:") + tussenAanhalingstekens(verzameling.naam, true) + ":";
    if (weigerNul(kop, {verzameling.naam, verzameling.beschrijving})) return 2;
    if (beginWijziging(beginTransaktie, kop) != 0) return 2;
    const int resultaat = schrijfAlsEenheid([&] {
        try {
            const SQLite3Waarde rijId = nieuwRijId(false);
            if (isGeenId(rijId)) {
                DesktopFunkties::wxErrorVeilig(kop + geenIdOver());
                return 2;
            }
            wxSQLite3Statement opdracht =
                bereidVoor(sql, {verzameling.naam, verzameling.beschrijving, rijId});
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            if (!isBezetteSleutel(e)) {
                meldFout(e);
                return 2;
            }
            DesktopFunkties::wxErrorVeilig(kop + " " + bezetteNaam(verzameling.naam));
            return 3;
        }
        return doeLogMelding(
            _("A collection was created:") + tussenAanhalingstekens(verzameling.naam, true), false);
    });
    if (resultaat == 0)
        noteerWijziging(_("adding the collection") + tussenAanhalingstekens(verzameling.naam, true), beginTransaktie);
    return resultaat;
}

int Sorvek::vervang(const wxString& oudeNaam, const CollectionRecord& verzameling,
                    bool beginTransaktie) {
    static const wxString sql = "update " + tabelVerzamelingen + " set naam=?,beschrijving=? where id==?";
    const wxString kop = _("Error whilst modifiying collection:");
    if (weigerNul(kop, {verzameling.naam, verzameling.beschrijving})) return 2;
    if (beginWijziging(beginTransaktie, kop) != 0) return 2;
    const long long id = geefVerzamelingId(oudeNaam);
    if (id < 0) {
        DesktopFunkties::wxErrorVeilig(kop + onbekendeVerzameling(oudeNaam));
        return 2;
    }
    const int resultaat = schrijfAlsEenheid([&] {
        try {
            wxSQLite3Statement opdracht =
                bereidVoor(sql, {verzameling.naam, verzameling.beschrijving, id});
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            if (!isBezetteSleutel(e)) {
                DesktopFunkties::wxErrorVeilig(kop + e.GetMessage());
                return 2;
            }
            DesktopFunkties::wxErrorVeilig(kop + " " + bezetteNaam(verzameling.naam));
            return 3;
        }
        return doeLogMelding(_("Collection changed:") + tussenAanhalingstekens(oudeNaam, false),
                             false);
    });
    if (resultaat == 0)
        noteerWijziging(_("changing the collection") + tussenAanhalingstekens(oudeNaam, true), beginTransaktie);
    return resultaat;
}

int Sorvek::verwijder(const wxString& verzamelingNaam, bool beginTransaktie) {
    if (beginWijziging(beginTransaktie, wxString()) != 0) return 2;
    const long long id = geefVerzamelingId(verzamelingNaam);
    if (id < 0) {
        DesktopFunkties::wxErrorVeilig(onbekendeVerzameling(verzamelingNaam));
        return 2;
    }
    const int resultaat = schrijfAlsEenheid([&] {
        try {
            wxSQLite3Statement accounts =
                bereidVoor("delete from " + tabelAccounts + " where verzameling==?", {id});
            accounts.ExecuteUpdate();
            accounts.Finalize();
            wxSQLite3Statement opdracht =
                bereidVoor("delete from " + tabelVerzamelingen + " where id==?", {id});
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            meldFout(e);
            return 2;
        }
        return doeLogMelding(
            _("A collection was deleted:") + tussenAanhalingstekens(verzamelingNaam, true), false);
    });
    if (resultaat == 0)
        noteerWijziging(_("deleting the collection") + tussenAanhalingstekens(verzamelingNaam, true),
                        beginTransaktie);
    return resultaat;
}
