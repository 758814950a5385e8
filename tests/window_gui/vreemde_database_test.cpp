// A database made under another master password, opened while the accounts
// are unlocked: the accounts lock, and none of the file's rows stay listed.
#include "desktop/h/desktopBotan.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const anderWachtwoord = "een ander wachtwoord";

class VreemdeDatabase : public VensterTest {
protected:
    // A file whose hash and accounts belong to another master password.
    void maakVreemdBestand(const std::string& naam) {
        openBestand(naam);
        ASSERT_EQ(app->startDatabase(), 0) << log.alles();
        DesktopBotan ander(nullptr, 1);
        app->ExecuteUpdate("update Informatie set sleutelhash='" +
                           ander.maakWachtwoordHash(anderWachtwoord, false) + "'");
        app->geefBotan().zetWachtwoord(anderWachtwoord);
        voegAccountToe("bank", "ann", "vreemd-geheim", "https://bank.example");
        voegAccountToe("mail", "bob", "nog-een-geheim", "https://mail.example");
        app->geefBotan().wisWachtwoord();
        ASSERT_EQ(app->commitTransaktie(), 0) << log.alles();
        app->sluitDB();
    }
};

}  // namespace

TEST_F(VreemdeDatabase, OpeningItLocksAndEmptiesTheList) {
    bouwApp();
    maakVreemdBestand("vreemd.dbso");
    openBestand("eigen.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();

    // What the open command does with the chosen file.
    app->sluitDB();
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad("vreemd.dbso")), false, wxEmptyString), 0)
        << log.alles();
    log.wis();
    EXPECT_EQ(v.startControleerDatabase(), 2);
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_TRUE(log.bevat("Your master password wasn't used to encrypt this database."))
        << log.alles();
    EXPECT_EQ(v.status(1), "A master password error occurred.");

    SorvekListCtrl& lijst = *v.accountsLijst;
    EXPECT_EQ(lijst.geefAantalAccounts(), 0);
    EXPECT_EQ(lijst.GetItemCount(), 0);
    EXPECT_EQ(lijst.GetBackgroundColour(), SorvekVenster::rood);
    EXPECT_EQ(v.geselecteerdeRij, -1);

    // A double click finds no row to reveal.
    v.geselecteerdeRij = 0;
    wxListEvent dubbelKlik(wxEVT_LIST_ITEM_ACTIVATED, sorvekvenster::ID_ACCOUNTSLIJST);
    dubbelKlik.m_itemIndex = 0;
    dubbelKlik.SetEventObject(&lijst);
    lijst.GetEventHandler()->ProcessEvent(dubbelKlik);
    EXPECT_EQ(lijst.OnGetItemText(0, 2), "");
}

TEST_F(VreemdeDatabase, ARevealWhileLockedShowsNoStoredBlock) {
    bouwApp();
    maakVreemdBestand("vreemd.dbso");
    openBestand("vreemd.dbso");
    ProefVenster& v = bouwVenster();
    // Rows read under the file's own password, then the cipher loses it.
    app->geefBotan().zetWachtwoord(anderWachtwoord);
    ASSERT_EQ(v.verversLijst(), 2) << log.alles();
    app->geefBotan().wisWachtwoord();

    SorvekListCtrl& lijst = *v.accountsLijst;
    const wxString opgeslagen = lijst.geefAccount(0).geefSleutelveld(0);
    ASSERT_FALSE(opgeslagen.empty());
    lijst.zetOnthuldeRij(1, 0);
    EXPECT_NE(lijst.OnGetItemText(0, 2), opgeslagen);
    EXPECT_EQ(lijst.OnGetItemText(0, 2), SorvekListCtrl::masker);
    EXPECT_EQ(lijst.OnGetItemText(0, 3), SorvekListCtrl::masker);
}

// "New" on an existing file opens it with its contents: a file of another
// master password locks the accounts like any opened file.
TEST_F(VreemdeDatabase, NewOnItLocksLikeOpeningIt) {
    bouwApp();
    maakVreemdBestand("vreemd.dbso");
    openBestand("eigen.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();

    vragen.antwoord(wxID_YES).kiesBestand(pad("vreemd.dbso"));  // close the open one
    log.wis();
    wxCommandEvent nieuw(wxEVT_MENU, wxID_NEW);
    v.OnNewClick(nieuw);
    EXPECT_EQ(app->geefDBPad().GetFullPath().utf8_string(), pad("vreemd.dbso"));
    EXPECT_FALSE(v.isOntgrendeld()) << "a new account would be stored under the wrong password";
    EXPECT_TRUE(log.bevat("Your master password wasn't used to encrypt this database."))
        << log.alles();
    EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 0);
}
