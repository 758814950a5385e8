// The account commands: add, edit, duplicate, delete and move, each undone
// whole by one Undo, with their refusals and messages.
#include <wx/listbox.h>

#include "account_hulp.h"

using namespace accounttest;
using namespace dialoogtest;
using sorvekvenster::ID_BEWERKACCOUNT;
using sorvekvenster::ID_VERPLAATSITEM;

namespace {
// Carries out the account commands through the window, fills in their forms with a function passed
// to metIngave, and checks the stored accounts, the messages and the effect of undo. SetUp stores
// two accounts, alfa and beta, so a count of 2 after a refusal or an undo means that the starting
// accounts remain and nothing was added. Simple entry boxes take their replies from the queue
// diensten.antwoorden, which must be filled before the command runs; with an empty queue the entry
// counts as cancelled. Most tests end with a single undo, which has to reverse the whole command.
class Opdrachten : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        voegAccountToe("alfa", "ann", "alfa-geheim");
        voegAccountToe("beta", "bob", "beta-geheim");
        venster->verversLijst();
    }
};
}  // namespace

TEST_F(Opdrachten, AddPrefillsInsertsAndOneUndoTakesItBack) {
    // The search text and the chosen collection are what the new form should start with. They are
    // read inside the form before vulIn replaces the label, so "gam" is the prefilled value and
    // not the typed one.
    venster->zoekTekst = "gam";
    venster->verzamelingenLijst->SetStringSelection(standaard);
    wxString verzameling, label;
    ASSERT_TRUE(metIngave(wxID_ADD, [&](D& d) {
        verzameling = zoek<wxChoice>(d, D::ID_VERZAMELING)->GetStringSelection();
        label = zoek<wxTextCtrl>(d, D::ID_LABEL)->GetValue();
        vulIn(d, "gamma", "gus", "gamma-geheim");
        klik(d, wxID_OK);
    }));
    EXPECT_EQ(verzameling, standaard);
    EXPECT_EQ(label, "gam");
    EXPECT_EQ(venster->status(), "The addition of \"gamma\" was succesful.");
    EXPECT_EQ(opgeslagen("gamma").geefSleutelveld(0), "gamma-geheim");
    EXPECT_NE(rijVan("gamma"), -1);
    EXPECT_EQ(aantal(), 3);

    undo();
    EXPECT_EQ(aantal(), 2);  // only the addition went; the accounts before it stay
}

// Three ways out of the add form that must leave the count at 2: OK with the key of alfa, the
// duplicate button, and cancel. The last two use a label that is free, so only the button pressed
// can be the reason that nothing is stored.
TEST_F(Opdrachten, AddOfAnExistingKeyOrLeftByCancelOrDuplicateInsertsNothing) {
    ASSERT_TRUE(metIngave(wxID_ADD, [&](D& d) {
        vulIn(d, "alfa", "ann", "x");
        klik(d, wxID_OK);
    }));
    EXPECT_TRUE(log.bevat("This account cannot be added, since it is not unique.An existing account has the same "
                          "key parameters as this account."))
        << log.alles();
    ASSERT_TRUE(metIngave(wxID_ADD, [&](D& d) {
        vulIn(d, "nieuw", "nina", "x");
        klik(d, wxID_DUPLICATE);
    }));
    ASSERT_TRUE(metIngave(wxID_ADD, [&](D& d) {
        vulIn(d, "nieuw", "nina", "x");
        klik(d, wxID_CANCEL);
    }));
    EXPECT_EQ(aantal(), 2);
}

TEST_F(Opdrachten, EditReplacesTheAccountReportsTheOldLabelAndOneUndoRestoresIt) {
    selecteer({"alfa"});
    std::string getoond;
    ASSERT_TRUE(metIngave(ID_BEWERKACCOUNT, [&](D& d) {
        getoond = tekst(d, D::ID_WACHTWOORD);
        typ(d, D::ID_LABEL, "alef");
        typ(d, D::ID_WACHTWOORD, "nieuw-geheim");
        typ(d, D::ID_HERHAALWACHTWOORD, "nieuw-geheim");
        werkBij(d);
        klik(d, wxID_OK);
    }));
    EXPECT_EQ(getoond, "alfa-geheim");
    // The message names the label from before the edit, although the account is already stored as
    // alef. The login was not typed in the form and has to survive the replacement.
    EXPECT_EQ(venster->status(), "The modification of \"alfa\" was succesful.");
    EXPECT_EQ(opgeslagen("alef").geefSleutelveld(0), "nieuw-geheim");
    EXPECT_EQ(opgeslagen("alef").login, "ann");
    EXPECT_EQ(aantal(), 2);

    undo();
    // Both halves of the replacement are checked: the old account is back with its password
    // readable, and the new label is gone. An undo of only one half would leave both accounts or
    // neither.
    EXPECT_EQ(opgeslagen("alfa").geefSleutelveld(0), "alfa-geheim");
    EXPECT_EQ(tel("select count(*) from Accounts where label='alef'"), 0);
}

// Leaving the edit form by the duplicate button stores the changed form as an extra account,
// alfa2, and leaves alfa as it was. The message names the source, alfa, and not the new label. One
// undo brings the count from 3 back to 2.
TEST_F(Opdrachten, EditLeftByDuplicateAddsTheFormsAccountAndKeepsTheEditedOne) {
    selecteer({"alfa"});
    ASSERT_TRUE(metIngave(ID_BEWERKACCOUNT, [&](D& d) {
        typ(d, D::ID_LABEL, "alfa2");
        werkBij(d);
        klik(d, wxID_DUPLICATE);
    }));
    EXPECT_EQ(venster->status(), "The duplication of \"alfa\" was succesful.");
    EXPECT_EQ(opgeslagen("alfa2").geefSleutelveld(0), "alfa-geheim");
    EXPECT_EQ(opgeslagen("alfa").geefSleutelveld(0), "alfa-geheim");
    undo();
    EXPECT_EQ(aantal(), 2);
}

TEST_F(Opdrachten, EditOfAnAccountThatCannotBeDecryptedStopsBeforeTheForm) {
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set pwd='not a block' where label='alfa'"), 1);
    selecteer({"alfa"});
    // False here means that the form was never shown, so the function passed in does not run.
    EXPECT_FALSE(metIngave(ID_BEWERKACCOUNT, [](D& d) { klik(d, wxID_OK); }));
    EXPECT_TRUE(log.bevat("The modification of \"alfa\" was unsuccesful.")) << log.alles();
    // The unreadable block must still be stored exactly as it was, and the next check makes sure
    // that no text containing FAILED was written to the column in its place.
    EXPECT_EQ(tel("select count(*) from Accounts where pwd='not a block'"), 1);
    EXPECT_EQ(tel("select count(*) from Accounts where pwd like '%FAILED%'"), 0);
}

TEST_F(Opdrachten, DuplicateCopiesTheEncryptedAccountUnderTheEnteredLabel) {
    selecteer({"alfa"});
    // Queued ahead of the command, which asks for the label while it runs. The window also
    // proposes this same text, as the check on begin shows.
    diensten.antwoorden.push_back("alfa_duplicate");
    opdracht(wxID_DUPLICATE);
    ASSERT_EQ(diensten.gevraagd.size(), 1u);
    EXPECT_EQ(diensten.gevraagd[0].bericht,
              "You want to duplicate the account with label \"alfa\" .\n"
              "Please enter a new and different label for the duplicate version.");
    EXPECT_EQ(diensten.gevraagd[0].titel, "Please enter a string");
    EXPECT_EQ(diensten.gevraagd[0].begin, "alfa_duplicate");
    EXPECT_EQ(venster->status(), "The addition of \"alfa_duplicate\" was succesful.");
    const AccountRecord kopie = opgeslagen("alfa_duplicate");
    EXPECT_EQ(kopie.login, "ann");
    EXPECT_EQ(kopie.geefSleutelveld(0), "alfa-geheim");  // the copied block still decrypts
    undo();
    EXPECT_EQ(aantal(), 2);

    // The unchanged label breaks the unique key; a cancelled entry adds nothing.
    selecteer({"alfa"});
    // Entering the label unchanged gives the copy the same key as its source, so the insert fails.
    // The reply is used up by this command, and the second one below finds the queue empty.
    diensten.antwoorden.push_back("alfa");
    opdracht(wxID_DUPLICATE);
    EXPECT_TRUE(log.bevat("The addition of \"alfa\" was unsuccesful.")) << log.alles();
    opdracht(wxID_DUPLICATE);
    EXPECT_EQ(aantal(), 2);
}

TEST_F(Opdrachten, DeleteOfSeveralRowsIsOneUndo) {
    voegAccountToe("gamma", "gus", "g");
    venster->verversLijst();
    // A sort column other than 0 makes the reset after the deletion visible. The refresh that
    // follows applies the new order before the rows are selected.
    venster->sorteerKolom = 1;
    venster->verversLijst();
    selecteer({"alfa", "gamma"});
    log.wis();
    opdracht(wxID_DELETE);
    EXPECT_EQ(log.meldingen(), (std::vector<std::string>{"The removal of \"alfa\" was executed successfully.",
                                                          "The removal of \"gamma\" was executed successfully."}));
    EXPECT_EQ(venster->status(), "The removal of one or more accounts was succesful.");
    EXPECT_EQ(labels(), std::vector<std::string>{"beta"});
    EXPECT_EQ(venster->sorteerKolom, 0);
    // The deletion also clears the selected row, since its old index could now point at another
    // account or past the end of the list.
    EXPECT_EQ(venster->geselecteerdeRij, -1);
    // Only beta is left at this point, so a count of 3 after one undo proves that both deletions
    // were reversed together.
    undo();
    EXPECT_EQ(aantal(), 3);
}

TEST_F(Opdrachten, MoveAsksForAnotherCollectionSkipsAccountsAlreadyThereAndIsOneUndo) {
    // One collection only: a warning, no choice.
    selecteer({"alfa"});
    knop(ID_VERPLAATSITEM);
    EXPECT_TRUE(log.bevat("You have fewer than two collections in your database.You need at least two collections "
                          "to move an account!"));
    EXPECT_TRUE(diensten.gevraagd.empty());

    voegCollectieToe("Werk");
    AccountRecord werk("Werk", "delta", "dirk", "d", wxEmptyString, "https://x.org", wxEmptyString, false,
                       wxDateTime::Today());
    // Encrypted before it is inserted, so that the stored account has the same form as those made
    // by the fixture.
    ASSERT_EQ(app->versleutel(werk), 0);
    ASSERT_EQ(app->voegToe(werk, true), 0);
    venster->huidigeVerzameling.clear();  // the view of all collections
    venster->verversLijst();
    // Two accounts from the default collection and one that is already in Werk, selected together
    // to show that the skipped one does not stop the others.
    selecteer({"alfa", "beta", "delta"});
    log.wis();
    diensten.antwoorden.push_back("Werk");
    knop(ID_VERPLAATSITEM);
    ASSERT_EQ(diensten.gevraagd.size(), 1u);
    EXPECT_EQ(diensten.gevraagd[0].bericht,
              "Please select the collection you wish to move the selected account or accounts to.");
    EXPECT_EQ(diensten.gevraagd[0].titel, "Select a different collection:");
    EXPECT_EQ(diensten.gevraagd[0].keuzes, (std::vector<std::string>{standaard, "Werk"}));
    // Only delta draws a warning; alfa and beta are reported as moved. These messages identify an
    // account by label and login, as in "alfa:ann".
    EXPECT_EQ(log.waarschuwingen(),
              std::vector<std::string>{"The modification of \"delta:dirk\"  : The new collection is the same as the "
                                       "old one! Moving the account is aborted."});
    EXPECT_EQ(log.meldingen(), (std::vector<std::string>{"The modification of \"alfa:ann\" was succesful.",
                                                          "The modification of \"beta:bob\" was succesful."}));
    EXPECT_EQ(venster->status(), "Moving one or more accounts was done succesfully.");
    EXPECT_EQ(opgeslagen("alfa", "Werk").geefSleutelveld(0), "alfa-geheim");
    // Werk held delta alone, so the two moves make 3. One undo has to return it to 1, which fails
    // if each move needs its own undo.
    EXPECT_EQ(tel("select count(*) from AccountsZicht where verzameling='Werk'"), 3);
    undo();
    EXPECT_EQ(tel("select count(*) from AccountsZicht where verzameling='Werk'"), 1);

    // The current collection is not offered.
    venster->huidigeVerzameling = "Werk";
    selecteer({"delta"});
    // No reply is queued, so nothing moves; the choices offered are recorded all the same, and
    // back() takes those of this latest question.
    knop(ID_VERPLAATSITEM);  // cancelled
    EXPECT_EQ(diensten.gevraagd.back().keuzes, std::vector<std::string>{standaard});
}
