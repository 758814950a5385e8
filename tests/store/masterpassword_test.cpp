// The master password: the five-attempt prompt with its break-in entries,
// the check against the open database (and the first master password), and
// the change that re-encrypts every account all or nothing.
#include "winkel_omgeving.h"

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/progdlg.h>

#include "db_omgeving.h"

using namespace winkeltest;

namespace {

// Adds the count of break-in entries that the prompt tests check; the tests for changing the
// password build on this class as well.
class MeesterTest : public WinkelTest {
protected:
    // Matches on the fragment "break-in", which inbraakMelding contains, so other log entries such
    // as those written at the start of the database do not count.
    int inbraken() {
        return tel("select count(*) from LogBoekMeldingen where melding like '%break-in%'");
    }
};

const char* const inbraakMelding =
    "The master password was repeatedly entered wrongly: is this an attempted break-in?.";

}  // namespace

TEST_F(MeesterTest, FiveWrongEntriesGiveThreeBreakInEntries) {
    startGeheugen();
    // Each wrong entry uses up two scripted replies: the password itself and a Yes to the question
    // that follows it. Five rounds therefore need five of each.
    for (int i = 0; i < 5; ++i) {
        dialogen.wachtwoord("wrong " + std::to_string(i));
        vragen.antwoord(wxID_YES);
    }
    EXPECT_EQ(app->vraagMasterPassword(), 2);
    ASSERT_EQ(dialogen.gevraagd().size(), 5u);
    EXPECT_EQ(dialogen.gevraagd()[0].vraag, "What is the master password for accessing your data?");
    EXPECT_EQ(dialogen.gevraagd()[0].titel, "Enter Password");
    // The first prompt carries no count. Prompt i then shows 5 - i, so the second one says 4 and
    // the fifth says 1.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(dialogen.gevraagd()[i].vraag,
                  "What is the master password for accessing your data (" + std::to_string(5 - i) +
                      " attempts remaining) ?");
    EXPECT_EQ(vragen.gesteld()[0].titel, "The master password is different");
    // Two wrong entries leave no entry at all, as the next test shows, so none of these three can
    // come before the third wrong password.
    EXPECT_EQ(inbraken(), 3);
    EXPECT_EQ(tekst("select melding from LogBoekMeldingen order by id desc limit 1"),
              inbraakMelding);
    // The two counts are unsigned, so a sum of 0 means both queues are empty: the fifth wrong
    // entry asked its question too, although no attempt was left.
    EXPECT_EQ(vragen.overgebleven() + dialogen.overgebleven(), 0u);
}

TEST_F(MeesterTest, RightPasswordAfterTwoWrongOnesAndNoEndsAtOnce) {
    startGeheugen();
    dialogen.wachtwoord("wrong").wachtwoord("also wrong").wachtwoord(meesterWachtwoord);
    // Two answers for three passwords: the right entry returns 0 without asking anything.
    vragen.antwoord(wxID_YES).antwoord(wxID_YES);
    EXPECT_EQ(app->vraagMasterPassword(), 0);
    EXPECT_EQ(inbraken(), 0);

    // A No after the first wrong entry gives the same result 2 as five failures, and so does
    // cancelling the prompt, for which no answer is queued. A caller cannot tell these endings
    // apart by the return value.
    dialogen.wachtwoord("wrong");
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(app->vraagMasterPassword(), 2);
    dialogen.annuleer();
    EXPECT_EQ(app->vraagMasterPassword(), 2);
    EXPECT_EQ(vragen.overgebleven() + dialogen.overgebleven(), 0u);
}

TEST_F(MeesterTest, WithoutAStoredHashEveryEntryIsWrong) {
    bouwApp();
    ASSERT_EQ(app->startDatabase(), 0);
    // This password is accepted in the test above. Here there is no hash to compare it with, so it
    // counts as wrong and the No ends the prompt with 2.
    dialogen.wachtwoord(meesterWachtwoord);
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(app->vraagMasterPassword(), 2);
}

TEST_F(MeesterTest, DatabaseHashCheck) {
    startGeheugen();
    // The check sets the cipher's pass phrase against the hash in Informatie: 0 means they fit and
    // 2 means they do not. The result 1, for a comparison that cannot be made, appears in the
    // tests below.
    EXPECT_EQ(app->controleerSleutelHash(), 0);
    app->geefBotan().zetWachtwoord("another pass phrase");
    EXPECT_EQ(app->controleerSleutelHash(), 2);
    app->geefBotan().zetWachtwoord(meesterWachtwoord);
    // Now the pass phrase is right again and the stored hash is the one that differs, so the
    // mismatch has to be found from the database's side too.
    voerUit("update Informatie set sleutelhash='$2a$12$abcdefghijklmnopqrstuuOZrv9w1bNN2cZTb7mMFHpvPbq1FkPE.'");
    EXPECT_EQ(app->controleerSleutelHash(), 2);
}

TEST_F(MeesterTest, FirstMasterPasswordGoesIntoDatabaseAndConfiguration) {
    bouwApp();  // no hash anywhere yet
    ASSERT_EQ(app->startDatabase(), 0);
    ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
    // ifnull makes a NULL and an empty text read the same, as either one means that no hash is
    // stored.
    EXPECT_EQ(tekst("select ifnull(sleutelhash,'') from Informatie"), "");
    EXPECT_EQ(app->controleerSleutelHash(), 1);  // no hash: not a mismatch

    // A password the code page cannot hold is refused and stores nothing.
    EXPECT_EQ(app->zetEersteMasterPassword(wxString::FromUTF8("\xCE\xA9mega")), 2);
    // The refused password may leave no trace in the cipher either. A pass phrase kept here would
    // encrypt accounts under a password that has no stored hash.
    EXPECT_EQ(app->geefBotan().isWachtwoordGezet(), 0);
    EXPECT_EQ(app->geefBotan().heeftWachtwoordHash(), 0);

    ASSERT_EQ(app->zetEersteMasterPassword(meesterWachtwoord), 0);
    EXPECT_EQ(app->geefBotan().isWachtwoordGezet(), 1);
    // One hash has to end up in three places: the cipher, Informatie and the configuration.
    // Comparing the text shows that it is the very same hash, not just another one that fits the
    // password.
    const wxString hash = app->geefBotan().geefWachtwoordHash();
    EXPECT_EQ(tekst("select sleutelhash from Informatie"), hash);
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), hash);
    EXPECT_EQ(app->controleerSleutelHash(), 0);
    EXPECT_TRUE(app->isDBOpen());
    // Two collections: the default one that a new database receives, and "Work". A memory database
    // disappears with its connection, so closing and reopening it while storing the hash would
    // have lost "Work".
    EXPECT_EQ(app->geefVerzamelingNamen().GetCount(), 2u);  // the memory database kept its data
}

TEST_F(MeesterTest, AnUnlockedCipherHandsItsHashToADatabaseWithoutOne) {
    startGeheugen();
    voerUit("update Informatie set sleutelhash=null");
    app->geefBotan().wisWachtwoord();
    // Without a pass phrase in the cipher the call may not fill the empty column, and it reports 1
    // instead of a mismatch.
    EXPECT_EQ(app->controleerSleutelHash(), 1);  // locked: nothing to hand over
    app->geefBotan().zetWachtwoord(meesterWachtwoord);
    // The check has a side effect: when the database has no hash and the cipher is unlocked, it
    // writes the cipher's hash to Informatie and then returns 0.
    EXPECT_EQ(app->controleerSleutelHash(), 0);
    EXPECT_EQ(tekst("select sleutelhash from Informatie"), meesterHash());
}

// ---- the change of the master password --------------------------------------

namespace {

// Starts each test with accounts A, B and C in "Work" and a snapshot of what is stored. A test
// that expects a failure calls alsVoorheen afterwards to compare everything with that snapshot.
class VeranderTest : public MeesterTest {
protected:
    void SetUp() override {
        MeesterTest::SetUp();
        startGeheugen();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        for (const char* l : {"A", "B", "C"}) {
            AccountRecord r = account("Work", l, "x", "https://x", wxString("remark ") + l);
            // Set before versleutel, so that the change has an encrypted remark to carry over as
            // well as the password; the first test below reads it back for account C.
            r.commentaarVersleuteld = true;
            ASSERT_EQ(app->versleutel(r), 0);
            ASSERT_EQ(app->voegToe(r, true), 0);
        }
        app->commitTransaktie();
        // An old fixed date shows whether the change touches datum. With today's date, a rewritten
        // date would look the same as a kept one.
        voerUit("update Accounts set datum='2020-01-01'");
        // Both snapshots come last, after the dates were set, because rijen also reads the datum
        // column.
        voor = rijen();
        dbHashVoor = tekst("select sleutelhash from Informatie");
    }
    // Puts each column of each row, in id order, into one string, so a single comparison notices a
    // change anywhere in the table. The passwords are in it as stored, still encrypted.
    wxString rijen() {
        wxString alles;
        wxSQLite3ResultSet r = app->ExecuteQuery("select * from Accounts order by id");
        while (r.NextRow())
            for (int k = 0; k < r.GetColumnCount(); ++k) alles << r.GetAsString(k) << "|";
        return alles;
    }
    // Nothing changed: rows, both stored hashes, the cipher's pass phrase.
    void alsVoorheen() {
        EXPECT_EQ(rijen(), voor);
        EXPECT_EQ(tekst("select sleutelhash from Informatie"), dbHashVoor);
        EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), meesterHash());
        EXPECT_EQ(app->geefBotan().geefWachtwoordHash(), meesterHash());
        // Equal hashes alone do not show which pass phrase the cipher holds. Decrypting account A
        // does, because its row is still encrypted under the old one.
        AccountRecord a = app->geefAccount("Work", "A", "x");
        EXPECT_EQ(app->ontsleutel(a), 0);
        EXPECT_EQ(a.geefSleutelveld(0), "pw-A");
        EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding=='Master password changed.'"),
                  0);
    }
    // What alsVoorheen compares with. A test that alters Accounts itself has to read voor again,
    // as the "decrypt" step below does.
    wxString voor, dbHashVoor;
};

}  // namespace

TEST_F(VeranderTest, ReEncryptsEveryAccountAndStoresTheNewHashAtOnce) {
    ASSERT_EQ(app->veranderMasterPassword("Nieuw wachtwoord"), 0) << log.alles();
    ASSERT_EQ(dialogen.voortgangen().size(), 1u);
    const auto& balk = dialogen.voortgangen()[0];
    EXPECT_EQ(balk.titel, "Conversion of all saved passwords");
    EXPECT_EQ(balk.maximum, 5);  // one step per account, the written rows, the commit
    // The workers' count moves up to the accounts' 3, then the written rows
    // and the commit follow.
    ASSERT_GE(balk.waarden.size(), 3u);
    // Only the last three values are fixed. The counts before them merely have to be in order, and
    // is_sorted lets equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(balk.waarden.begin(), balk.waarden.end()));
    EXPECT_EQ(std::vector<int>(balk.waarden.end() - 3, balk.waarden.end()), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(balk.stijl & wxPD_CAN_ABORT);
    EXPECT_TRUE(balk.gesloten);

    // The new password has to fit in three places: the cipher's own hash, the configuration and
    // the database. If one lagged behind, the next start would meet two different passwords.
    EXPECT_EQ(app->geefBotan().controleerWachtwoord("Nieuw wachtwoord"), 0);
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), app->geefBotan().geefWachtwoordHash());
    EXPECT_EQ(app->controleerSleutelHash(), 0);
    // 'localtime' is needed because date('now') alone gives the UTC date, which differs from the
    // local one for part of the day.
    EXPECT_EQ(tel("select count(*) from Informatie where aanmaakdatum==date('now','localtime') "
                  "and laatsteopeningdatum==aanmaakdatum"),
              1);
    EXPECT_EQ(tel("select count(*) from Accounts where datum=='2020-01-01'"), 3);  // dates kept
    AccountRecord c = app->geefAccount("Work", "C", "x");
    ASSERT_EQ(app->ontsleutel(c), 0);
    EXPECT_EQ(c.geefSleutelveld(0), "pw-C");
    EXPECT_EQ(c.commentaar, "remark C");
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging()) << "committed before the configuration changed";
    EXPECT_EQ(tekst("select melding from LogBoekMeldingen order by id desc limit 1"),
              "Master password changed.");
}

TEST_F(VeranderTest, WorksWithoutAccounts) {
    voerUit("delete from Accounts");
    ASSERT_EQ(app->veranderMasterPassword("Leeg maar nieuw"), 0);
    // With no accounts only the written rows and the commit remain: 0 + 1 + 1 = 2.
    EXPECT_EQ(dialogen.voortgangen()[0].maximum, 2);
    EXPECT_EQ(app->geefBotan().controleerWachtwoord("Leeg maar nieuw"), 0);
    EXPECT_EQ(app->controleerSleutelHash(), 0);
}

TEST_F(VeranderTest, AFailureAtAnyStepChangesNothing) {
    // One way to make the change fail. A null voorbereiding means that the password itself causes
    // the failure, and a null opruimen means that no SQL is needed to undo the preparation.
    struct Stap {
        const char* naam;
        const char* voorbereiding;  // SQL that makes the step fail
        const char* wachtwoord;
        const char* melding;
        const char* opruimen;
    };
    // The triggers let SQLite refuse one statement in the middle of the change. In "rows" only C
    // is refused, so A and B may already be rewritten by then and have to return to their old
    // text. "read" stands last because the view it drops is not made again.
    const Stap stappen[] = {
        {"decrypt", "update Accounts set pwd='Threefish-512\nkapot\n' where label=='B'", "Nieuw",
         "Decryption failed for this account:", nullptr},
        {"encrypt", nullptr, "Nieuw \xCE\xA9", "Encryption failed for this account:", nullptr},
        {"rows", "create trigger stop before update on Accounts when old.label=='C' "
                 "begin select raise(abort,'row refused'); end",
         "Nieuw", "row refused", "drop trigger stop"},
        {"hash", "create trigger stop before update on Informatie "
                 "begin select raise(abort,'hash refused'); end",
         "Nieuw", "hash refused", "drop trigger stop"},
        {"log", "create trigger stop before insert on LogBoekMeldingen "
                "begin select raise(abort,'log refused'); end",
         "Nieuw", "Error whilst adding log entry:", "drop trigger stop"},
        {"read", "drop view AccountsZicht", "Nieuw", "Error retrieving all accounts.", nullptr},
    };
    for (const Stap& stap : stappen) {
        SCOPED_TRACE(stap.naam);
        if (stap.voorbereiding) voerUit(wxString::FromUTF8(stap.voorbereiding));
        // Taken after the preparation, since "decrypt" damages row B on purpose. The failed change
        // has to leave even that row as it found it.
        const wxString voorbereid = rijen();
        log.wis();
        EXPECT_NE(app->veranderMasterPassword(wxString::FromUTF8(stap.wachtwoord)), 0);
        EXPECT_TRUE(log.bevat(stap.melding)) << log.alles();
        EXPECT_EQ(rijen(), voorbereid);
        if (stap.opruimen) voerUit(stap.opruimen);
        if (std::string(stap.naam) == "read") break;  // the view is gone for good
        if (std::string(stap.naam) == "decrypt") {
            // B receives A's encrypted password, which can be decrypted, so the following steps
            // get past the point where this one failed.
            voerUit("update Accounts set pwd=(select pwd from Accounts where label=='A') "
                    "where label=='B'");
            // B no longer holds its original text, so the later calls of alsVoorheen need a new
            // reference.
            voor = rijen();
            continue;
        }
        alsVoorheen();
    }
}

TEST_F(VeranderTest, AbortInTheProgressDialogChangesNothing) {
    // Returning false stands for the abort button. With three accounts the rows are written at
    // value 4, so a stop at 2 or 3 falls while the accounts are still being converted.
    dialogen.bijWerkBij = [](int waarde) { return waarde < 2; };
    EXPECT_EQ(app->veranderMasterPassword("Nieuw"), 1);
    EXPECT_TRUE(log.bevat("aborted")) << log.alles();
    alsVoorheen();
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
}

// ---- the change as one unit: no lock-out ------------------------------------

namespace {

const char* const nieuwWachtwoord = "Nieuw wachtwoord";

// Whether an unlock with the password reaches the accounts: the password the
// configuration knows, or one the database takes over.
bool opentMet(Sorvek& app, const wxString& wachtwoord) {
    DesktopBotan& botan = app.geefBotan();
    // Locks the cipher first, so that a pass phrase left by an earlier call cannot influence the
    // answer.
    botan.wisWachtwoord();
    // The database is asked only when the configuration's hash refuses the password. A successful
    // take-over also updates the configuration, so this helper can change the state it examines.
    if (botan.controleerWachtwoord(wachtwoord) != 0 && app.neemDatabaseWachtwoordOver(wachtwoord) != 0)
        return false;
    botan.zetWachtwoord(wachtwoord);
    // A password that passes the first check must also fit the database's hash and really decrypt
    // account A. A matching hash over rows encrypted under another password would fail here.
    if (app.controleerSleutelHash() != 0) return false;
    AccountRecord a = app.geefAccount("Work", "A", "x");
    return app.ontsleutel(a) == 0 && a.geefSleutelveld(0) == "pw-A";
}

class EenheidTest : public VeranderTest {
protected:
    // The same accounts in a file database, so that a second connection or
    // a second process can reach it.
    void naarBestand() {
        ASSERT_EQ(app->backupDB(wxFileName(pad("kluis.dbso"))), 0);
        // The order counts: a closing application writes its hash to the configuration, and
        // bouwApp opens the database that the configuration names. So close first, then set the
        // path, then build.
        sluitApp();
        schrijfConfiguratie("/Configuratie/Database/DBPad", wxString::FromUTF8(pad("kluis.dbso")));
        bouwApp();
        ASSERT_EQ(app->startDatabase(), 0) << log.alles();
        app->geefBotan().zetWachtwoord(meesterWachtwoord);
        // Confirms the starting point and leaves the cipher unlocked with the old password, which
        // the change needs to read the accounts.
        ASSERT_TRUE(opentMet(*app, meesterWachtwoord));
    }
};

}  // namespace

// Under a savepoint (safe mode) the change is refused: a rollback would take
// the rows and the database's hash back while the cipher and the
// configuration kept the new password.
TEST_F(EenheidTest, UnderASavepointTheChangeIsRefused) {
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    EXPECT_EQ(app->veranderMasterPassword(nieuwWachtwoord), 1);
    EXPECT_TRUE(log.bevat("The master password cannot be changed in safe mode")) << log.alles();
    // No progress dialog was opened, so the refusal came before the conversion started.
    EXPECT_TRUE(dialogen.voortgangen().empty());
    alsVoorheen();
    // The rollback is the moment at which a half-made change would show, so the state is compared
    // again once the savepoint is gone.
    ASSERT_EQ(app->rollbackTransaktie("SorvekVeiligeMode"), 0);
    ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0);
    alsVoorheen();
    EXPECT_FALSE(opentMet(*app, nieuwWachtwoord));
    // Asked after the new password on purpose: this call leaves the cipher unlocked with the old
    // one, and the change below has to decrypt with it.
    EXPECT_TRUE(opentMet(*app, meesterWachtwoord));

    // Out of safe mode the change is made.
    ASSERT_EQ(app->veranderMasterPassword(nieuwWachtwoord), 0) << log.alles();
    EXPECT_TRUE(opentMet(*app, nieuwWachtwoord));
}

TEST_F(EenheidTest, AFailedCommitChangesNothing) {
    naarBestand();
    // The reader keeps its lock until the test ends it, so a longer wait could not help and would
    // only slow the test down.
    app->zetWachttijd(50);
    auto lezer = std::make_unique<dbtest::RuweVerbinding>(pad("kluis.dbso"));
    // A plain begin takes no lock yet; the select does. With SQLite's rollback journal such a
    // reader lets another connection prepare its writes and blocks it only at the commit, which is
    // the step meant to fail.
    ASSERT_EQ(lezer->voerUit("begin; select count(*) from Accounts;"), SQLITE_OK);

    EXPECT_EQ(app->veranderMasterPassword(nieuwWachtwoord), 2);
    EXPECT_TRUE(log.bevat("could not be committed")) << log.alles();
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging()) << "the change was rolled back, not left for a later commit";
    lezer->voerUit("commit");
    lezer.reset();
    alsVoorheen();
    EXPECT_TRUE(opentMet(*app, meesterWachtwoord));
    EXPECT_FALSE(opentMet(*app, nieuwWachtwoord));
}

// A process killed between the steps: before the commit the old password
// opens the data, after it the new one (taken over from the database).
TEST_F(EenheidTest, AProcessKilledBetweenTheStepsLeavesOnePasswordThatOpens) {
    naarBestand();
    const int n = tel("select count(*) from Accounts");
    // With the three accounts n is 3. Value 4 means that the rows are written but not committed,
    // and value 5 that the commit is done while the configuration still has the old hash.
    struct Geval {
        int stap;  // the progress value at which the process dies
        const char* opent;
        const char* opentNiet;
    };
    // The cases cannot change places. The first leaves the old password in force, which the second
    // needs as its start; the second leaves the new one in the database.
    for (const Geval geval : {Geval{n + 1, meesterWachtwoord, nieuwWachtwoord},
                              Geval{n + 2, nieuwWachtwoord, meesterWachtwoord}}) {
        SCOPED_TRACE(geval.stap);
        const wxString hashVoor = leesConfiguratie("/Configuratie/Botan/HashedPWD");
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            const int stap = geval.stap;
            dialogen.bijWerkBij = [stap](int waarde) {
                // _exit skips destructors and exit handlers, so the child neither rolls back nor
                // writes its hash to the configuration, much as if it had been killed.
                if (waarde == stap) _exit(0);
                return true;
            };
            app->veranderMasterPassword(nieuwWachtwoord);
            _exit(3);  // never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        // 0 shows that the child died at the chosen step. A 3 would mean that the change returned
        // without the dialog ever reporting that value.
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), hashVoor) << "killed before the configuration";

        // A fresh start on what the dead process left.
        app.sluit();
        bouwApp();
        ASSERT_EQ(app->startDatabase(), 0) << log.alles();
        // The password that must fail goes first, so that the second call leaves the cipher
        // unlocked with the valid one for the checks below and for the next round's child.
        EXPECT_FALSE(opentMet(*app, geval.opentNiet));
        EXPECT_TRUE(opentMet(*app, geval.opent)) << log.alles();
        EXPECT_EQ(app->geefBotan().controleerWachtwoord(geval.opent), 0);
        // Only after the commit do the two hashes differ, old in the configuration and new in the
        // database, so only then is there something to take over.
        if (geval.stap == n + 2) {
            EXPECT_TRUE(log.bevat("taken over")) << log.alles();
        }
        // Either way the configuration holds the database's own hash.
        EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"),
                  tekst("select sleutelhash from Informatie"));
        EXPECT_EQ(app->geefBotan().geefWachtwoordHash(),
                  tekst("select sleutelhash from Informatie"));
    }
}
