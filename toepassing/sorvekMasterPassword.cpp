// The master password: the prompt before sensitive actions, the check of the
// pass phrase against the open database, the first master password and the
// change that re-encrypts every account.
#include <chrono>
#include <future>
#include <system_error>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/support/geheim.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"
#include "toepassing/sorvekSchema.h"

namespace {

const char* const botanHashSleutel = "/Configuratie/Botan/HashedPWD";

// A bcrypt hash of the password; empty after a reported failure (a password
// the code page cannot hold, or an error of the library).
wxString maakHash(DesktopBotan& cijfer, const wxString& wachtwoord, bool opslaan) {
    try {
        return cijfer.maakWachtwoordHash(wachtwoord, opslaan);
    } catch (const std::exception& e) {
        DesktopFunkties::wxErrorVeilig(_("Error whilst changing master password hash:") +
                                       DesktopFunkties::tussenAanhalingstekens(e.what(), true));
        return wxString();
    }
}

// The bcrypt hash of a new master password, made on a thread of its own by
// a copy of the new password's cipher (the hash costs as much as many key
// derivations and does not depend on the accounts). The copy holds the
// hash afterwards. A failure (a password the code page cannot hold, an
// error of the library) gives an empty hash and is reported by the caller.
class HashOpAchtergrond {
public:
    HashOpAchtergrond(const DesktopBotan& nieuw, const wxString& nieuwWachtwoord)
        : cijfer(nieuw.maakWerkKopie()), wachtwoord(nieuwWachtwoord) {
        try {
            klaar = std::async(std::launch::async, [this] { maak(); });
        } catch (const std::system_error&) {
            maak();  // no thread to spare: here and now
        }
    }
    ~HashOpAchtergrond() {
        if (klaar.valid()) klaar.wait();
        Geheim::wisTekst(wachtwoord);
    }
    HashOpAchtergrond(const HashOpAchtergrond&) = delete;
    HashOpAchtergrond& operator=(const HashOpAchtergrond&) = delete;

    // True when the hash is ready, after waiting at most ms milliseconds.
    bool wacht(int ms) {
        return !klaar.valid() ||
               klaar.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
    }
    const wxString& geefHash() {
        if (klaar.valid()) klaar.get();
        return hash;
    }
    const DesktopBotan& geefCijfer() {
        geefHash();
        return *cijfer;
    }

private:
    void maak() {
        wxLogNull stil;  // reported by the caller, on its thread
        try {
            hash = cijfer->maakWachtwoordHash(wachtwoord, true);
        } catch (const std::exception&) {
            hash.clear();
        }
    }

    std::unique_ptr<DesktopBotan> cijfer;
    wxString wachtwoord;
    wxString hash;
    std::future<void> klaar;
};

// 0 the password fits the hash, 2 it does not (or the hash is malformed,
// reported). Checked by a cipher of its own that holds the hash, so the
// check does not depend on the hash the configuration holds, or on any.
int pastBijHash(const wxString& wachtwoord, const wxString& hash) {
    DesktopBotan controle(nullptr, 1);  // no configuration: it reads and writes no hash
    controle.neemGecontroleerdeHashOver(wxEmptyString, hash);
    return controle.controleerWachtwoord(wachtwoord) == 0 ? 0 : 2;
}

}  // namespace

wxString Sorvek::geefMasterPasswordVraag(int fouten) {
    if (fouten == 0) return _("What is the master password for accessing your data?");
    return wxString::Format(
        _("What is the master password for accessing your data (%d attempts remaining) ?"),
        maximumPogingen - fouten);
}

int Sorvek::vraagMasterPassword() {
    wxWindow* ouder = geefHoofdVenster();
    for (int fout = 0; fout < maximumPogingen;) {
        const wxString vraag = geefMasterPasswordVraag(fout);
        GeheimeTekst wachtwoord;
        const int antwoord = SorvekDialogen::huidige().wachtwoordInvoer(
            ouder, vraag, wxGetPasswordFromUserPromptStr, wachtwoord.tekst());
        if (antwoord != wxID_OK) return 2;
        const bool juist = botan.controleerWachtwoord(wachtwoord.tekst()) == 0;
        wachtwoord.wis();
        if (juist) return 0;

        const int opnieuw = DesktopVragen::huidige().berichtVenster(
            ouder,
            _("The entered password does not match the master password most recently used.") +
                "\n" + _("Do you want to try again?"),
            _("The master password is different"), wxYES_NO | wxICON_QUESTION | wxCENTRE);
        if (opnieuw != wxID_YES) return 2;
        ++fout;
        if (fout > 2)
            doeLogMelding(
                _("The master password was repeatedly entered wrongly: is this an attempted "
                  "break-in?"),
                true);
    }
    return 2;
}

int Sorvek::controleerSleutelHash() {
    wxString databaseHash;
    if (!leesDatabaseHash(databaseHash)) return 2;
    if (!databaseHash.empty()) return botan.controleerSleutel(databaseHash);

    // A database made before any master password existed holds no hash yet:
    // that is no mismatch. When the accounts are unlocked with the master
    // password, the database takes its hash over.
    if (botan.heeftWachtwoordHash() == 0) return 1;
    const wxString eigenHash = botan.geefWachtwoordHash();
    if (botan.isWachtwoordGezet() != 1 || botan.controleerSleutel(eigenHash) != 0) return 1;
    if (isAlleenLezen()) return 1;
    return bewaarHashInDatabase(eigenHash) == 0 ? 0 : 1;
}

int Sorvek::bewaarHashInDatabase(const wxString& hash) {
    return alsEenheid("sorvekHash", [&] {
        try {
            const wxString vandaag = wxDateTime::Today().Format("%Y-%m-%d");
            wxSQLite3Statement bijwerken = bereidVoor(
                "update " + tabelInformatie +
                    " set sleutelhash=? where sleutelhash is null or sleutelhash==''",
                {hash});
            if (bijwerken.ExecuteUpdate() == 0 && geefAantalRijen(tabelInformatie) == 0) {
                wxSQLite3Statement invoegen = bereidVoor(
                    "insert into " + tabelInformatie +
                        " (sleutelhash,aanmaakdatum,laatsteopeningdatum) values (?,?,?)",
                    {hash, vandaag, vandaag});
                invoegen.ExecuteUpdate();
            }
        } catch (const wxSQLite3Exception& e) {
            DesktopFunkties::wxErrorVeilig(_("Error whilst changing master password hash:") +
                                           e.GetMessage());
            return 2;
        }
        return 0;
    });
}

void Sorvek::bewaarHashInConfiguratie(const wxString& hash) {
    wxConfigBase* configuratie = geefConfiguratie();
    configuratie->Write(botanHashSleutel, hash);
    configuratie->Flush();
}

int Sorvek::zetEersteMasterPassword(const wxString& wachtwoord) {
    const wxString hash = maakHash(botan, wachtwoord, true);
    if (hash.empty()) return 2;
    bewaarHashInConfiguratie(hash);
    botan.zetWachtwoord(wachtwoord);
    if (isDBOpen() && !isAlleenLezen() && bestaatTabel(tabelInformatie, wxEmptyString))
        return bewaarHashInDatabase(hash);
    return 0;
}

bool Sorvek::magMasterPasswordVeranderen() {
    if (geefTransaktieModus() != modusSavepoints) return true;
    wxLogError(
        "%s",
        _("The master password cannot be changed in safe mode: leaving safe mode without keeping "
          "the changes would bring the accounts back under the old password, while Sorvek would go "
          "on with the new one.") +
            "\n" + _("Please end safe mode first."));
    return false;
}

int Sorvek::veranderMasterPassword(const wxString& nieuwWachtwoord) {
    if (!magMasterPasswordVeranderen()) return 1;
    AccountRecordArray opgeslagen;
    const int gelezen = geefAccounts(wxEmptyString, wxEmptyString, wxEmptyString, opgeslagen);
    if (gelezen != 0) {
        DesktopFunkties::wxErrorVeilig(_("Error retrieving all accounts."));
        return gelezen;
    }
    const int n = static_cast<int>(opgeslagen.GetCount());
    // One step per account, one for the written rows and one for the commit.
    std::unique_ptr<Voortgang> voortgang = SorvekDialogen::huidige().voortgang(
        geefHoofdVenster(), _("Conversion of all saved passwords"), _("Progress of the conversion"),
        n + 2, SorvekDialogen::voortgangStijl);
    auto afgebroken = [] {
        wxLogMessage("%s", _("The change of the master password was aborted. Nothing was changed."));
        return 1;
    };

    // Everything that can fail happens before the cipher and the stored
    // hashes change: the new pass phrase lives in a cipher of its own until
    // the rows, the information row and the log book entry are committed.
    DesktopBotan nieuw(nullptr, 1);  // no configuration: it reads and writes no hash
    nieuw.zetWachtwoord(nieuwWachtwoord);

    // The one bcrypt hash of the new password is made on a thread of its own
    // while the workers re-encrypt the accounts; the database and, after the
    // commit, the cipher and the configuration all take this text.
    HashOpAchtergrond nieuweHash(nieuw, nieuwWachtwoord);

    // Every account is re-encrypted on every core first; the rows are then
    // written in the order read.
    std::vector<AccountRecord> omgezet;
    omgezet.reserve(opgeslagen.GetCount());
    for (size_t i = 0; i < opgeslagen.GetCount(); ++i) omgezet.push_back(opgeslagen[i]);
    const uitwisseling::WisBijEinde wisOmgezet{omgezet};
    std::vector<int> uitkomsten;
    if (!herversleutelAlle(botan, nieuw, omgezet, uitkomsten, [&](size_t klaar) {
            return voortgang->werkBij(static_cast<int>(klaar), wxEmptyString);
        }))
        return afgebroken();
    for (size_t i = 0; i < opgeslagen.GetCount(); ++i) {
        if (uitkomsten[i] == 0) continue;
        // The first account that failed, again on this thread, so that its
        // messages are the ones of the one-by-one path.
        AccountRecord kopie(opgeslagen[i]);
        const int resultaat = herversleutel(botan, nieuw, kopie);
        kopie.wisGeheimeVelden();  // it may hold decrypted fields
        return resultaat != 0 ? resultaat : uitkomsten[i];
    }
    // The bar keeps moving (and can still be aborted) should the hash take
    // longer than the accounts.
    while (!nieuweHash.wacht(50))
        if (!voortgang->werkBij(n, wxEmptyString)) return afgebroken();
    const wxString hash = nieuweHash.geefHash();
    if (hash.empty()) {
        // The password cannot be represented: reported on this thread.
        maakHash(nieuw, nieuwWachtwoord, false);
        return 2;
    }

    // A previous change that cannot be committed is reported there; this one
    // is not written on top of it.
    if (startTransaktie() != 0) return 2;
    const int resultaat = alsEenheid("sorvekMasterPassword", [&] {
        for (size_t i = 0; i < opgeslagen.GetCount(); ++i) {
            const int geschreven = schrijfAccount(opgeslagen[i], omgezet[i], opgeslagen[i].datum);
            if (geschreven != 0) return geschreven;
        }
        try {
            const wxString vandaag = wxDateTime::Today().Format("%Y-%m-%d");
            wxSQLite3Statement opdracht =
                bereidVoor("update " + tabelInformatie +
                               " set sleutelhash=?,aanmaakdatum=?,laatsteopeningdatum=?",
                           {hash, vandaag, vandaag});
            opdracht.ExecuteUpdate();
            opdracht.Finalize();
        } catch (const wxSQLite3Exception& e) {
            DesktopFunkties::wxErrorVeilig(_("Error whilst changing master password hash:") +
                                           e.GetMessage());
            return 2;
        }
        return doeLogMelding(_("Master password changed."), false);
    });
    if (resultaat != 0) return resultaat;
    voortgang->werkBij(n + 1, wxEmptyString);

    // The change is one unit for the user: the rows are committed before the
    // configuration learns the new hash, so an undo, a failed commit or a
    // crash in between never leaves a configuration that opens nothing (an
    // unlock takes the database's password over, neemDatabaseWachtwoordOver).
    // No savepoint is open here (refused above), so the commit is final.
    if (commitTransaktie() != 0) {
        rollbackTransaktie(wxEmptyString);
        wxLogError("%s", _("The re-encrypted accounts could not be committed. Nothing was changed."));
        return 2;
    }
    zetVeranderd();
    toonTransaktieStatus();
    voortgang->werkBij(n + 2, wxEmptyString);

    // The cipher takes the new pass phrase and the hash the database holds;
    // the configuration follows.
    botan.neemSleutelOver(nieuweHash.geefCijfer());
    bewaarHashInConfiguratie(botan.geefWachtwoordHash());
    return 0;
}

bool Sorvek::leesDatabaseHash(wxString& hash) {
    static const wxString sql = "select sleutelhash from " + tabelInformatie + " where id=1";
    hash.clear();
    try {
        wxSQLite3ResultSet rijen = ExecuteQuery(sql);
        if (rijen.NextRow()) hash = rijen.GetString(0);
    } catch (const wxSQLite3Exception& e) {
        meldFout(e);
        return false;
    }
    return true;
}

bool Sorvek::heeftDatabaseHash() {
    if (!isDBOpen() || !bestaatTabel(tabelInformatie, wxEmptyString)) return false;
    wxString databaseHash;
    return leesDatabaseHash(databaseHash) && !databaseHash.empty();
}

int Sorvek::controleerTegenDatabase(const wxString& wachtwoord, const wxString& gecontroleerd) {
    if (!isDBOpen() || !bestaatTabel(tabelInformatie, wxEmptyString)) return 1;
    wxString databaseHash;
    if (!leesDatabaseHash(databaseHash)) return 2;
    if (databaseHash.empty()) return 1;
    if (!gecontroleerd.empty() && databaseHash == gecontroleerd) return 0;
    return pastBijHash(wachtwoord, databaseHash);
}

int Sorvek::neemDatabaseWachtwoordOver(const wxString& wachtwoord) {
    if (!isDBOpen()) return 2;
    wxString databaseHash;
    if (!leesDatabaseHash(databaseHash) || databaseHash.empty()) return 2;
    if (pastBijHash(wachtwoord, databaseHash) != 0) return 2;
    // The configuration takes the database's own hash: both then hold the
    // same text, and the check after the unlock needs no second bcrypt run.
    // A configuration without a hash (a new one beside an existing database)
    // simply learns it.
    const bool hadHash = botan.heeftWachtwoordHash() != 0;
    botan.neemGecontroleerdeHashOver(wachtwoord, databaseHash);
    bewaarHashInConfiguratie(databaseHash);
    if (hadHash)
        wxLogWarning(
            "%s",
            _("The master password stored in the configuration did not fit the open database. The "
              "database's master password was taken over."));
    return 0;
}
