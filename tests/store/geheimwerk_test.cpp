// The secret work of many accounts on worker threads against the same work
// done one account after the other on this thread: the same blocks for the
// same salts, the same failures, the same rows after a master-password
// change, and nothing changed by a cancel in the middle.
#include "winkel_omgeving.h"

#include <algorithm>

#include <wx/filename.h>

#include "toepassing/accountUitwisseling.h"
#include "toepassing/sorvekSchema.h"
#include "vaste_zout_botan.h"

using namespace winkeltest;
using sorvektest::VasteZoutBotan;

namespace {

const unsigned werkDraden = 4;  // several workers on any machine, whatever its cores

class GeheimWerkTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        app->zetAantalWerkDraden(werkDraden);
    }

    // Stored forms of every kind the bulk work meets, in this order: a plain
    // account, encrypted remarks, encrypted placeholders, nothing secret at
    // all (bare placeholders), an old block without the version tag, a
    // damaged block and a block of another pass phrase (both undecryptable).
    std::vector<AccountRecord> verzameling() {
        DesktopBotan& botan = app->geefBotan();
        std::vector<AccountRecord> uit;
        AccountRecord gewoon = account("Work", "plain", "me");
        EXPECT_EQ(app->versleutel(gewoon), 0);
        uit.push_back(gewoon);
        AccountRecord opmerking = account("Work", "remark", "me", "https://x", "line one\nline two\n");
        opmerking.commentaarVersleuteld = true;
        EXPECT_EQ(app->versleutel(opmerking), 0);
        uit.push_back(opmerking);
        AccountRecord leeg("Work", "empty", "me", "", "", "", "", false, wxDateTime::Today());
        EXPECT_EQ(app->versleutel(leeg), 0);
        uit.push_back(leeg);
        uit.push_back(AccountRecord("Work", "bare", "me", sleutelveldPlaatshouders[0],
                                    sleutelveldPlaatshouders[1], "", "not secret", false,
                                    wxDateTime::Today()));
        DesktopBotan aes(nullptr, 0);
        aes.zetWachtwoord(meesterWachtwoord);
        wxArrayString regels = wxSplit(aes.Encrypt("old form"), '\n', '\0');
        regels.RemoveAt(2);
        AccountRecord oud = account("Work", "old form", "me");
        EXPECT_EQ(app->versleutel(oud), 0);
        oud.zetSleutelveld(0, wxJoin(regels, '\n', '\0'));
        uit.push_back(oud);
        AccountRecord kapot = account("Work", "damaged", "me");
        EXPECT_EQ(app->versleutel(kapot), 0);
        kapot.zetSleutelveld(1, "Threefish-512\nkapot\n");
        uit.push_back(kapot);
        DesktopBotan ander(nullptr, 1);
        ander.zetWachtwoord("another pass phrase");
        AccountRecord vreemd = account("Work", "foreign", "me");
        vreemd.zetSleutelveld(0, ander.Encrypt("foreign"));
        vreemd.zetSleutelveld(1, botan.Encrypt("own"));
        uit.push_back(vreemd);
        return uit;
    }
};

void vergelijkVelden(const AccountRecord& a, const AccountRecord& b) {
    EXPECT_EQ(a.verzameling, b.verzameling);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.login, b.login);
    for (int i = 0; i < aantalSleutelvelden; ++i) EXPECT_EQ(a.geefSleutelveld(i), b.geefSleutelveld(i)) << i;
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.commentaar, b.commentaar);
    EXPECT_EQ(a.commentaarVersleuteld, b.commentaarVersleuteld);
    EXPECT_EQ(a.datum.Format("%Y-%m-%d"), b.datum.Format("%Y-%m-%d"));
}

}  // namespace

// Each kind of bulk work, once one account after the other on this thread
// with the cipher itself, once on the workers with their copies: the same
// code and, for pinned salts, the same bytes for every account.
TEST_F(GeheimWerkTest, WorkersGiveTheSerialResultsAccountByAccount) {
    const std::vector<AccountRecord> opgeslagen = verzameling();
    // Clear accounts for the import; the last one the code page cannot hold.
    std::vector<AccountRecord> helder;
    for (const char* l : {"one", "two", "three"}) helder.push_back(account("Work", l, "me"));
    helder.back().zetSleutelveld(0, wxString::FromUTF8("\xCE\xA9mega"));
    VasteZoutBotan oud(1, meesterWachtwoord), nieuw(1, "Nieuw wachtwoord");
    const wxString mislukt = "Decryption FAILED";
    const std::vector<int> tweeKapot{0, 0, 0, 0, 0, 2, 2};

    enum Pad { herversleuteling, bewerking };
    struct Soort {
        const char* naam;
        const std::vector<AccountRecord>& invoer;
        DesktopBotan& van;  // the cipher the workers copy (and decrypt with)
        DesktopBotan& naar;
        Pad pad;
        Sorvek::GeheimWerk werk;  // serial: with van
        std::vector<int> verwacht;
    };
    const Soort soorten[] = {
        {"master-password change", opgeslagen, oud, nieuw, herversleuteling,
         [&](DesktopBotan& c, AccountRecord& a) { return Sorvek::herversleutelStil(c, nieuw, a, mislukt); }, tweeKapot},
        {"clean-up", opgeslagen, oud, oud, herversleuteling,
         [&](DesktopBotan& c, AccountRecord& a) { return Sorvek::herversleutelStil(c, c, a, mislukt); }, tweeKapot},
        {"export", opgeslagen, oud, oud, bewerking, uitwisseling::ontsleutelVoorUitvoer, tweeKapot},
        {"import", helder, nieuw, nieuw, bewerking, Sorvek::versleutelStil, {0, 0, 2}},
    };
    for (const Soort& soort : soorten) {
        SCOPED_TRACE(soort.naam);
        std::vector<AccountRecord> serieel = soort.invoer, parallel = soort.invoer;
        std::vector<int> codes;
        for (AccountRecord& a : serieel) codes.push_back(soort.werk(soort.van, a));
        EXPECT_EQ(codes, soort.verwacht);

        log.wis();
        std::vector<int> uitkomsten;
        if (soort.pad == herversleuteling)
            ASSERT_TRUE(app->herversleutelAlle(soort.van, soort.naar, parallel, uitkomsten, {}));
        else
            ASSERT_TRUE(app->bewerkGeheimen(soort.van, parallel, uitkomsten, soort.werk, {}));
        EXPECT_EQ(uitkomsten, codes);
        EXPECT_TRUE(log.alles().empty()) << "workers report nothing: " << log.alles();
        for (size_t i = 0; i < codes.size(); ++i) {
            SCOPED_TRACE(soort.invoer[i].label.utf8_string());
            if (codes[i] == 0) vergelijkVelden(parallel[i], serieel[i]);
        }
    }
    // The re-encryption really made new blocks: the change's open with the
    // new password only.
    AccountRecord a = opgeslagen[1];
    ASSERT_EQ(Sorvek::herversleutelStil(oud, nieuw, a, mislukt), 0);
    AccountRecord terug = a;
    EXPECT_EQ(Sorvek::ontsleutelStil(nieuw, terug, mislukt), 0);
    EXPECT_EQ(terug.commentaar, "line one\nline two\n");
    EXPECT_EQ(Sorvek::ontsleutelStil(oud, a, mislukt), 2);
}

namespace {

class BulkWijzigingTest : public GeheimWerkTest {
protected:
    void SetUp() override {
        GeheimWerkTest::SetUp();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    }
    void slaOp(const std::vector<AccountRecord>& accounts) {
        for (const AccountRecord& a : accounts) ASSERT_EQ(app->voegToe(a, true), 0) << log.alles();
        app->commitTransaktie();
    }
    std::vector<std::vector<wxString>> rijen() {
        std::vector<std::vector<wxString>> alles;
        wxSQLite3ResultSet r = app->ExecuteQuery("select * from " + tabelAccounts + " order by id");
        while (r.NextRow()) {
            alles.emplace_back();
            for (int k = 0; k < r.GetColumnCount(); ++k) alles.back().push_back(r.GetAsString(k));
        }
        return alles;
    }
    wxString databaseHash() { return tekst("select sleutelhash from Informatie"); }
};

// The line structure of a block: every line's length, and the cipher name
// and version tag themselves (the salt, MAC and cipher text differ).
std::vector<wxString> vorm(const wxString& blok) {
    std::vector<wxString> uit;
    const wxArrayString regels = wxSplit(blok, '\n', '\0');
    for (size_t i = 0; i < regels.size(); ++i)
        uit.push_back(i == 0 || i == 2 ? regels[i] : wxString::Format("%zu", regels[i].length()));
    return uit;
}

}  // namespace

// The change on the workers stores, row by row, what the one-by-one
// re-encryption would: the same clear values under the new password, the
// same block structure, every other column unchanged; the salts are drawn
// at random, so the blocks themselves are compared through their texts.
// Undecryptable accounts fail it the way the one-by-one path fails: the
// first of them in order is named, nothing is written.
TEST_F(BulkWijzigingTest, MasterPasswordChangeStoresWhatTheSerialChangeStores) {
    std::vector<AccountRecord> accounts = verzameling();
    slaOp(accounts);
    const auto voor = rijen();
    const wxString hashVoor = databaseHash();

    // Undecryptable accounts: the damaged one is the first in order.
    log.wis();
    EXPECT_EQ(app->veranderMasterPassword("Nieuw wachtwoord"), 2);
    EXPECT_TRUE(log.bevat("Decryption failed for this account:")) << log.alles();
    EXPECT_TRUE(log.bevat("\"damaged\"")) << log.alles();
    EXPECT_FALSE(log.bevat("\"foreign\"")) << "only the first failure is reported: " << log.alles();
    EXPECT_EQ(rijen(), voor);
    EXPECT_EQ(databaseHash(), hashVoor);

    voerUit("delete from " + tabelAccounts + " where label in ('damaged','foreign')");
    accounts.resize(5);
    const auto goed = rijen();
    ASSERT_EQ(app->veranderMasterPassword("Nieuw wachtwoord"), 0) << log.alles();
    const auto na = rijen();
    ASSERT_EQ(na.size(), goed.size());
    DesktopBotan nieuw(nullptr, 1);
    nieuw.zetWachtwoord("Nieuw wachtwoord");
    const AccountRecordArray gelezen = app->geefAlleAccounts();
    ASSERT_EQ(gelezen.size(), accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) {
        SCOPED_TRACE(accounts[i].label.utf8_string());
        AccountRecord serieel = accounts[i];
        VasteZoutBotan oud(1, meesterWachtwoord), naar(1, "Nieuw wachtwoord");
        ASSERT_EQ(app->herversleutel(oud, naar, serieel), 0);
        size_t j = 0;
        while (j < gelezen.size() && gelezen[j].label != accounts[i].label) ++j;
        ASSERT_LT(j, gelezen.size());
        const AccountRecord& opgeslagen = gelezen[j];
        for (int v = 0; v < 2; ++v) EXPECT_EQ(vorm(opgeslagen.geefSleutelveld(v)), vorm(serieel.geefSleutelveld(v)));
        EXPECT_EQ(opgeslagen.commentaarVersleuteld, serieel.commentaarVersleuteld);
        if (serieel.commentaarVersleuteld) {
            EXPECT_EQ(vorm(opgeslagen.commentaar), vorm(serieel.commentaar));
        }
        AccountRecord a = opgeslagen, b = serieel;
        const int ontsleuteldA = Sorvek::ontsleutelStil(nieuw, a, "x");
        EXPECT_EQ(ontsleuteldA, Sorvek::ontsleutelStil(nieuw, b, "x"));
        EXPECT_NE(ontsleuteldA, 2);
        vergelijkVelden(a, b);
        // Every column but the two secret ones (and remarks that are
        // encrypted) as before.
        for (size_t k = 0; k < goed[i].size(); ++k) {
            const bool geheim = k == 4 || k == 5 || (k == 7 && serieel.commentaarVersleuteld);
            if (!geheim) {
                EXPECT_EQ(na[i][k], goed[i][k]) << k;
            }
        }
    }
    // One hash, made once: the database, the cipher and the configuration
    // hold the same text.
    EXPECT_EQ(databaseHash(), app->geefBotan().geefWachtwoordHash());
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), databaseHash());
    EXPECT_EQ(app->geefBotan().controleerWachtwoord("Nieuw wachtwoord"), 0);
}

// Cancel while the workers are busy: the file database keeps every byte,
// both hashes stay, the cipher keeps the old password.
TEST_F(BulkWijzigingTest, ACancelInTheMiddleLeavesTheDatabaseAsItWas) {
    ASSERT_EQ(openBestand("kluis.dbso"), 0) << log.alles();
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    std::vector<AccountRecord> accounts;
    for (int i = 0; i < 8; ++i) {
        AccountRecord a = account("Work", wxString::Format("account %02d", i), "me");
        ASSERT_EQ(app->versleutel(a), 0);
        accounts.push_back(a);
    }
    slaOp(accounts);
    app->zetAantalWerkDraden(2);
    const auto voor = rijen();
    const wxString hashVoor = databaseHash();
    const std::string bytesVoor = sorvektest::leesHeelBestand(pad("kluis.dbso"));

    int gestoptBij = -1;
    dialogen.bijWerkBij = [&](int waarde) {
        if (waarde == 0) return true;
        gestoptBij = waarde;
        return false;
    };
    EXPECT_EQ(app->veranderMasterPassword("Nieuw wachtwoord"), 1);
    EXPECT_GT(gestoptBij, 0);
    EXPECT_LE(gestoptBij, 8) << "stopped before anything was written";
    EXPECT_TRUE(log.bevat("aborted")) << log.alles();
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(sorvektest::leesHeelBestand(pad("kluis.dbso")), bytesVoor);
    EXPECT_EQ(rijen(), voor);
    EXPECT_EQ(databaseHash(), hashVoor);
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), meesterHash());
    EXPECT_EQ(app->geefBotan().controleerWachtwoord(meesterWachtwoord), 0);
    AccountRecord a = app->geefAccount("Work", "account 05", "me");
    EXPECT_EQ(app->ontsleutel(a), 0);
    EXPECT_EQ(a.geefSleutelveld(0), "pw-account 05");
}
