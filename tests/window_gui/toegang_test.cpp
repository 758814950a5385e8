// Unlocking and locking: the password dialog (right, wrong, taken as new,
// refused five times), the check against the open database, and the first
// use with its two entries.
#include <wx/listbox.h>
#include <wx/tglbtn.h>

#include "desktop/h/desktopBotan.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const eerstePoging = "What is the master password for accessing your data?";

class Toegang : public VensterTest {
protected:
    int breukPogingen() {
        return tel("select count(*) from LogBoekMeldingen where melding like '%attempted break-in%'");
    }
    // The hash stored in the open database.
    wxString databaseHash() {
        wxSQLite3ResultSet rij = app->ExecuteQuery("select sleutelhash from Informatie");
        return rij.NextRow() ? rij.GetString(0) : wxString();
    }
};

}  // namespace

TEST_F(Toegang, RightPasswordUnlocksAndTheLockCommandLocksAgain) {
    ProefVenster& v = bouwVenster();
    ontgrendel();
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag, eerstePoging);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].titel, "Enter Password");
    EXPECT_EQ(wachtwoorden.gevraagd()[0].soort, WachtwoordVragen::wachtwoordDialoog);
    EXPECT_NE(v.versnipperaar, nullptr);
    EXPECT_TRUE(v.toegangKnop->GetValue());
    EXPECT_EQ(v.toegangKnop->GetLabel(), "Unlocked");
    EXPECT_EQ(v.toegangPaneel->GetBackgroundColour(), SorvekVenster::groen);
    EXPECT_EQ(v.status(1), "Account database is initialized and ready for usage");
    EXPECT_EQ(v.accountsLijst->GetBackgroundColour(), SorvekVenster::lichtGeel);
    // The memory database had no hash yet: it took the master password's.
    EXPECT_EQ(databaseHash(), meesterHash());

    klikSlot();
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(v.versnipperaar, nullptr);
    EXPECT_FALSE(v.toegangKnop->GetValue());
    EXPECT_EQ(v.toegangKnop->GetLabel(), "Unlock");
    EXPECT_EQ(v.toegangPaneel->GetBackgroundColour(), SorvekVenster::rood);
    EXPECT_EQ(v.accountsLijst->GetBackgroundColour(), SorvekVenster::rood);
    EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 0);
    EXPECT_EQ(v.status(1), "The master password is uninitialized. Passwords cannot be decoded.");
    EXPECT_EQ(wachtwoorden.gevraagd().size(), 1u);
}

TEST_F(Toegang, CancelLeavesTheAccountsLockedWithoutAMessage) {
    ProefVenster& v = bouwVenster();
    log.wis();
    wachtwoorden.annuleer();
    klikSlot();
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_TRUE(vragen.gesteld().empty());
}

TEST_F(Toegang, FiveRefusalsWriteThreeBreakInEntriesAndEndTheProgram) {
    bouwApp();
    openBestand("inbraak.dbso");
    ProefVenster& v = bouwVenster();
    const size_t voor = vragen.gesteld().size();  // the question to create the file
    for (int i = 0; i < 5; ++i) wachtwoorden.geef("fout " + std::to_string(i));
    klikSlot();
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 5u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag, eerstePoging);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(
            wachtwoorden.gevraagd()[i].vraag,
            "The entered password is wrong.\nWhat is the master password for accessing your data (" +
                std::to_string(5 - i) + " attempts remaining) ?");
    // The new file holds the master password's hash: it decides, and no
    // other password is offered as the new one.
    EXPECT_EQ(vragen.gesteld().size(), voor);
    EXPECT_TRUE(log.bevat("You failed to enter the right password too many times. Goodbye !"));
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));

    // The log book of the file keeps the three break-in entries and the shut-down.
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad("inbraak.dbso")), true, wxEmptyString), 0);
    EXPECT_EQ(breukPogingen(), 3);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding like 'Too many failed unlocking%'"), 1);
}

TEST_F(Toegang, WrongPasswordIsNotOfferedAsNewWhereTheDatabaseHoldsAHash) {
    ProefVenster& v = bouwVenster();
    ontgrendel();  // the memory database now holds the master password's hash
    klikSlot();

    // The database holds another hash: nothing can replace it, so nothing
    // is offered; the wrong password counts as a refusal.
    wachtwoorden.geef("nieuw wachtwoord").geef(meesterWachtwoord);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld());
    EXPECT_TRUE(vragen.gesteld().empty());
    EXPECT_EQ(wachtwoorden.gevraagd().back().vraag,
              "The entered password is wrong.\n"
              "What is the master password for accessing your data (4 attempts remaining) ?");
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), meesterHash());
    EXPECT_EQ(app->geefBotan().controleerWachtwoord(meesterWachtwoord), 0);
}

TEST_F(Toegang, WrongPasswordTakenAsNewWithoutDatabaseReplacesTheHash) {
    ProefVenster& v = bouwVenster();
    app->sluitDB();
    wachtwoorden.geef("nieuw wachtwoord");
    vragen.antwoord(wxID_YES);
    klikSlot();
    ASSERT_TRUE(v.isOntgrendeld()) << log.alles();
    EXPECT_NE(leesConfiguratie("/Configuratie/Botan/HashedPWD"), meesterHash());

    // The next unlock accepts the new password and refuses the old one.
    klikSlot();
    wachtwoorden.geef(meesterWachtwoord).geef("nieuw wachtwoord");
    vragen.antwoord(wxID_NO);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld());
    EXPECT_EQ(vragen.gesteld().size(), 2u);
}

TEST_F(Toegang, PasswordThatDoesNotFitTheOpenDatabaseClosesIt) {
    bouwApp();
    openBestand("ander.dbso");
    ASSERT_EQ(app->startDatabase(), 0);
    DesktopBotan ander(nullptr, 1);
    const wxString anderHash = ander.maakWachtwoordHash("een ander wachtwoord", false);
    app->ExecuteUpdate("update Informatie set sleutelhash='" + anderHash + "'");
    app->commitTransaktie();
    ProefVenster& v = bouwVenster();
    const size_t voor = vragen.gesteld().size();
    ASSERT_EQ(v.verzamelingenLijst->GetCount(), 1u);  // the file's default collection

    wachtwoorden.geef(meesterWachtwoord);
    vragen.antwoord(wxID_NO);  // do not open another database
    klikSlot();
    EXPECT_FALSE(app->isDBOpen());
    // Nothing of the closed file stays offered beside "No database present".
    EXPECT_EQ(v.status(2), "No database present");
    EXPECT_EQ(v.verzamelingenLijst->GetCount(), 0u);
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(v.versnipperaar, nullptr);
    ASSERT_EQ(vragen.gesteld().size(), voor + 1);
    EXPECT_EQ(vragen.gesteld()[voor].titel, "The current master password could not be used with intended database.");
    EXPECT_TRUE(log.bevat("The intended database remains shut."));
}

TEST_F(Toegang, FirstUseWithEqualEntriesSetsTheMasterPasswordAndKeepsTheDatabase) {
    bouwApp(false);
    ProefVenster& v = bouwVenster();
    wachtwoorden.geef("eerste").geef("anders");
    klikSlot();
    EXPECT_TRUE(log.bevat("The two passwords do not match."));
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(leesConfiguratie("/Configuratie/Botan/HashedPWD"), "");
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 2u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].titel, "A master password for protecting your database");
    EXPECT_EQ(wachtwoorden.gevraagd()[0].soort, WachtwoordVragen::tekstDialoog);
    EXPECT_EQ(wachtwoorden.gevraagd()[1].vraag, "Please provide the password again");
    EXPECT_EQ(wachtwoorden.gevraagd()[1].titel, "Input Text");

    wachtwoorden.geef("eerste").geef("eerste");
    klikSlot();
    ASSERT_TRUE(v.isOntgrendeld()) << log.alles();
    EXPECT_EQ(wachtwoorden.gevraagd().size(), 4u);  // the first-use dialogs again
    const wxString hash = leesConfiguratie("/Configuratie/Botan/HashedPWD");
    EXPECT_FALSE(hash.empty());
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->isWerkgeheugenDB());
    EXPECT_EQ(databaseHash(), hash);
    EXPECT_NE(v.versnipperaar, nullptr);
}
