// Closing a database that refuses to go: a last change that cannot be
// committed because another process reads the file, and a memory database
// whose copy fails. The window keeps the database and says why; Exit asks
// whether to try again or to quit and throw the change away, and a language
// change does not restart.
#include <wx/intl.h>

#include "db_omgeving.h"
#include "kind_proces.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const vastTitel = "The database cannot be closed";

class Sluiten : public VensterTest {
protected:
    // A file with one pending account, and another connection reading it
    // inside a transaction: the commit cannot get its lock.
    ProefVenster& bouwMetVastgehoudenWijziging(const std::string& naam) {
        bouwApp();
        openBestand(naam);
        app->zetWachttijd(50);
        ProefVenster& v = bouwVenster();
        ontgrendel();
        voegAccountToe("vast", "ik", "1");
        v.verversLijst();
        ander = std::make_unique<dbtest::RuweVerbinding>(pad(naam));
        EXPECT_EQ(ander->voerUit("begin; select count(*) from Accounts;"), 0);
        return v;
    }
    void opdracht(int id) {
        wxCommandEvent klik(wxEVT_MENU, id);
        venster->ProcessWindowEvent(klik);
    }
    // The language change to English as the language dialog hands it over,
    // with this window as the main window; true when it started a new copy
    // (which only reports its command line).
    bool herstartNaTaalkeuze() {
        kindproces::KindOmgeving kind(pad("argv"));
        app->zetHoofdVenster(venster, false);
        app->CallAfter([this] {
            app->taalGewijzigd(wxLANGUAGE_ENGLISH_US);
            app->ExitMainLoop();
        });
        app->MainLoop();
        return leesConfiguratie("/Operationeel/EigenHerstart") == "1";
    }
    size_t aantalVragen(const char* titel) const {
        size_t n = 0;
        for (const auto& vraag : vragen.gesteld()) n += vraag.titel == titel;
        return n;
    }
    std::unique_ptr<dbtest::RuweVerbinding> ander;
};

}  // namespace

TEST_F(Sluiten, CloseKeepsADatabaseWhoseChangeCannotBeCommittedAndExitAsks) {
    ProefVenster& v = bouwMetVastgehoudenWijziging("vast.dbso");
    opdracht(wxID_CLOSE);
    ASSERT_TRUE(app->isDBOpen());
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
    EXPECT_TRUE(v.status().Contains("could not be committed")) << v.status();
    EXPECT_NE(v.status(2), "No database in use");
    EXPECT_TRUE(log.bevat("Error stopping the database."));

    // Exit: try again (still held), then keep Sorvek open.
    vragen.antwoord(wxID_YES).antwoord(wxID_CANCEL);
    opdracht(wxID_EXIT);
    EXPECT_EQ(aantalVragen(vastTitel), 2u);
    EXPECT_FALSE(app->IsScheduledForDestruction(&v));
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());

    // Once the other process lets go, Exit closes and keeps the change.
    ander->voerUit("commit");
    opdracht(wxID_EXIT);
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(ander->getal("select count(*) from Accounts where label='vast'"), 1);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(Sluiten, ExitCanQuitAndThrowTheChangeAwayKnowingly) {
    ProefVenster& v = bouwMetVastgehoudenWijziging("weg.dbso");
    vragen.antwoord(wxID_NO);
    opdracht(wxID_EXIT);
    EXPECT_EQ(aantalVragen(vastTitel), 1u);
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));
    EXPECT_FALSE(app->isDBOpen());
    ander->voerUit("commit");
    EXPECT_EQ(ander->getal("select count(*) from Accounts where label='vast'"), 0);
}

TEST_F(Sluiten, MemoryDatabaseWhoseSaveFailsStaysOpen) {
    bouwApp();  // the configured memory database
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("enige", "ik", "1");
    v.verversLijst();
    vragen.antwoord(wxID_YES).kiesBestand(pad("geen/map/kopie.dbso"));
    opdracht(wxID_CLOSE);
    ASSERT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->isWerkgeheugenDB());
    EXPECT_EQ(tel("select count(*) from Accounts where label='enige'"), 1);
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
    EXPECT_TRUE(v.status().Contains("not saved")) << v.status();

    // Declining the copy discards it, as asked.
    vragen.antwoord(wxID_NO).antwoord(wxID_YES);  // no copy; keep the unlocked state
    opdracht(wxID_CLOSE);
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(v.status(), "The database was closed, Sorvek is unlocked.");
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(Sluiten, ALanguageChangeDoesNotRestartWhileTheDatabaseStaysOpen) {
    {
        SCOPED_TRACE("memory database, its copy cancelled");
        bouwApp();
        ProefVenster& v = bouwVenster();
        ontgrendel();
        voegAccountToe("enige", "ik", "1");
        v.verversLijst();
        vragen.antwoord(wxID_YES).antwoord(wxID_YES).annuleerBestand();  // restart, copy, where
        EXPECT_FALSE(herstartNaTaalkeuze());
        EXPECT_EQ(vragen.overgebleven(), 0u);
        ASSERT_TRUE(app->isDBOpen());
        EXPECT_TRUE(app->isWerkgeheugenDB());
        EXPECT_EQ(tel("select count(*) from Accounts where label='enige'"), 1);
        EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
    }
    {
        SCOPED_TRACE("file whose last change cannot be committed");
        ProefVenster& v = bouwMetVastgehoudenWijziging("taal.dbso");
        vragen.antwoord(wxID_YES);
        EXPECT_FALSE(herstartNaTaalkeuze());
        ASSERT_TRUE(app->isDBOpen());
        EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
        EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);

        // Once the other process lets go, the close keeps the change and
        // the restart goes on.
        ander->voerUit("commit");
        vragen.antwoord(wxID_YES);
        EXPECT_TRUE(herstartNaTaalkeuze());
        EXPECT_FALSE(app->isDBOpen());
        EXPECT_EQ(ander->getal("select count(*) from Accounts where label='vast'"), 1);
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
}
