// Whole flows on the real frame: a new database with its first master
// password, lock and unlock; and the close requests.
#include <sys/stat.h>
#include <wx/filename.h>

#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {
// Drives the frame with menu events, lock clicks and close requests, and checks the lock state,
// status texts and database after them. Replies are queued before the step that asks for them:
// vragen holds answers and chosen files, wachtwoorden the typed passwords. Each test calls bouwApp
// before bouwVenster.
class Wandeling : public VensterTest {};
}  // namespace

TEST_F(Wandeling, NewDatabaseFirstMasterPasswordLockAndUnlock) {
    bouwApp(false);
    ProefVenster& v = bouwVenster();
    // With no database open, New has nothing to close first, so the chosen file is the only reply
    // queued.
    app->sluitDB();
    vragen.kiesBestand(pad("wandeling.dbso"));
    wxCommandEvent nieuw(wxEVT_MENU, wxID_NEW);
    v.ProcessWindowEvent(nieuw);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(v.status(1), "A new database was opened");
    struct stat eigenschappen {};
    ASSERT_EQ(stat(pad("wandeling.dbso").c_str(), &eigenschappen), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(eigenschappen.st_mode & 0777, 0600u);

    // A first master password is asked for twice; the unlock further on takes a single entry.
    wachtwoorden.geef("Mijn eerste sleutel").geef("Mijn eerste sleutel");
    klikSlot();
    ASSERT_TRUE(v.isOntgrendeld()) << log.alles();
    voegAccountToe("bank", "ik", "pin 1234");
    EXPECT_EQ(v.verversLijst(), 1);

    klikSlot();
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 0);

    wachtwoorden.geef("Mijn eerste sleutel");
    klikSlot();
    ASSERT_TRUE(v.isOntgrendeld()) << log.alles();
    ASSERT_EQ(v.accountsLijst->GetItemCount(), 1);
    v.accountsLijst->zetOnthuldeRij(1, 0);
    EXPECT_EQ(v.accountsLijst->OnGetItemText(0, 2), "pin 1234");
    // Empty queues show that every reply prepared above was really asked for.
    EXPECT_TRUE(vragen.overgebleven() == 0 && wachtwoorden.overgebleven() == 0);

    // The first close request only closes the database; the next one ends the window.
    EXPECT_TRUE(v.Close());
    EXPECT_FALSE(app->isDBOpen());
    // A closed top-level window is only put on wxWidgets' pending-delete list, so v can still be
    // read after Close.
    EXPECT_FALSE(app->IsScheduledForDestruction(&v));
    EXPECT_EQ(v.status(1), "The database was closed, Sorvek is unlocked.");
    EXPECT_EQ(v.status(2), "No database in use");
    EXPECT_TRUE(v.Close());
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));
}

TEST_F(Wandeling, CloseThatCannotBeRefusedCommitsClosesAndDestroys) {
    bouwApp();
    openBestand("sessie.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("post", "ik", "geheim");
    // Without a pending change here, the count at the end would not show that closing commits.
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());

    // Passing true forces the close: the handler cannot veto it, so one call must do what
    // otherwise takes two.
    v.Close(true);  // the session ends
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));

    // Reopening the file makes the count come from what was stored on disk.
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad("sessie.dbso")), true, wxEmptyString), 0);
    EXPECT_EQ(tel("select count(*) from Accounts where label='post'"), 1);
}

TEST_F(Wandeling, CloseCommandAsksToKeepTheUnlockedState) {
    bouwApp();
    openBestand("sluit.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    // Taken just before the command, so gesteld()[voor] is the question this command adds,
    // whatever was asked earlier.
    const size_t voor = vragen.gesteld().size();
    vragen.antwoord(wxID_NO);
    wxCommandEvent sluit(wxEVT_MENU, wxID_CLOSE);
    v.OnCloseClick(sluit);
    ASSERT_EQ(vragen.gesteld().size(), voor + 1);
    EXPECT_EQ(vragen.gesteld()[voor].titel, "Sorvek is unlocked with the current master password.");
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(v.versnipperaar, nullptr);
    EXPECT_EQ(v.status(1), "The database was closed, Sorvek is locked.");
}

TEST_F(Wandeling, HistoryOpensReadOnlyOnYesAndDropsAMissingFile) {
    bouwApp();
    openBestand("eerste.dbso");
    // Starting the database creates eerste.dbso on disk, while weg.dbso is never made.
    ASSERT_EQ(app->startDatabase(), 0);
    app->sluitDB();
    ProefVenster& v = bouwVenster();  // memory database
    v.bestandsGeschiedenis.AddFileToHistory(wxString::FromUTF8(pad("weg.dbso")));
    v.bestandsGeschiedenis.AddFileToHistory(wxString::FromUTF8(pad("eerste.dbso")));
    app->sluitDB();

    // Newest first: wxID_FILE1 is eerste.dbso, wxID_FILE2 the missing file.
    wxCommandEvent tweede(wxEVT_MENU, wxID_FILE2);
    v.ProcessWindowEvent(tweede);
    EXPECT_TRUE(log.bevat("does not exist anymore"));
    // Two entries went in, so one is left. The dropped one was the older, so eerste.dbso keeps the
    // id wxID_FILE1 for the next step.
    EXPECT_EQ(v.bestandsGeschiedenis.GetCount(), 1u);

    const size_t voor = vragen.gesteld().size();
    vragen.antwoord(wxID_YES);
    wxCommandEvent eerste(wxEVT_MENU, wxID_FILE1);
    v.ProcessWindowEvent(eerste);
    ASSERT_EQ(vragen.gesteld().size(), voor + 1);
    EXPECT_EQ(vragen.gesteld()[voor].tekst, "Do you want to open \"eerste.dbso\" in read-only mode?");
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->isAlleenLezen());
}
