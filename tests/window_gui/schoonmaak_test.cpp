// The clean-up tells what it really did: without accounts it still ends
// with its message, its log book entry and the refresh; in safe mode it
// neither claims a compaction nor offers Undo; a compaction that fails on a
// full disk stops it with an error instead of a success.
#include <signal.h>
#include <sys/resource.h>

#include "geschreven_dialogen.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

const char* const schoon = "The current database has been cleaned up.";
const char* const gecomprimeerd = "and the database has been vacuum cleaned.";
const char* const nietGecomprimeerd =
    "All passwords have been saved in the new format; the database file was not compacted.";
const char* const undo = "you may revert the entire modification now by pressing \"Undo\" .";

// A lower file-size limit for this process, until the object goes.
class BestandsGrens {
public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. With the
    // signal ignored the write simply returns an error (EFBIG), which the code under test can
    // report. The earlier handler is kept for the destructor.
    explicit BestandsGrens(rlim_t grootte) : signaal(signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &vorige);
        // Copying the old limits keeps the hard limit as it was. Only the soft limit drops, so an
        // unprivileged process may raise it again afterwards.
        rlimit grens = vorige;
        grens.rlim_cur = grootte;
        setrlimit(RLIMIT_FSIZE, &grens);
    }
    ~BestandsGrens() {
        // The limit goes back before the handler does; the other way round, a write in between
        // could still end the process.
        setrlimit(RLIMIT_FSIZE, &vorige);
        signal(SIGXFSZ, signaal);
    }

private:
    rlimit vorige{};
    sighandler_t signaal;
};

class SchoonmaakTest : public VensterTest {
protected:
    // Leaves an unlocked file database with two accounts or none, and nothing pending. A failed
    // ASSERT here returns from this helper only; the test itself runs on.
    void bouwKluis(bool metAccounts) {
        bouwApp();
        openBestand("kluis.dbso");
        bouwVenster();
        ontgrendel();
        if (metAccounts) {
            voegAccountToe("Bank", "jan", "geheim-1");
            voegAccountToe("Mail", "jan", "geheim-2");
        }
        // Committed here, so that a change found pending after the clean-up can only come from the
        // clean-up.
        ASSERT_EQ(app->commitTransaktie(), 0);
        // Counted after the set-up, whose own entries would otherwise spoil the comparisons with
        // logVoor.
        logVoor = tel("select count(*) from LogBoekMeldingen");
        log.wis();
    }
    void maakSchoon() {
        wxCommandEvent e(wxEVT_MENU, ID_MAAKSCHOONDATABASE);
        venster->GetEventHandler()->ProcessEvent(e);
    }
    sorvektest::GeschrevenDialogen dialogen;
    int logVoor = 0;
};

}  // namespace

TEST_F(SchoonmaakTest, WithoutAccountsItStillEndsWithItsMessageEntryAndRefresh) {
    bouwKluis(false);
    venster->SetStatusText(wxEmptyString, 1);
    maakSchoon();
    EXPECT_TRUE(log.bevat(schoon)) << log.alles();
    EXPECT_TRUE(log.bevat(gecomprimeerd)) << log.alles();
    EXPECT_TRUE(log.bevat(undo)) << log.alles();
    EXPECT_TRUE(log.waarschuwingen().empty()) << log.alles();
    // Exactly one new entry: a clean-up that logged twice, or not at all, fails here.
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor + 1);
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging()) << "the entry is the pending modification";
    EXPECT_NE(venster->status(), wxString()) << "the refresh reported its search";
}

TEST_F(SchoonmaakTest, InSafeModeItClaimsNoCompactionAndOffersNoUndo) {
    bouwKluis(true);
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    maakSchoon();
    EXPECT_TRUE(log.bevat("The database file is not compacted in safe mode.")) << log.alles();
    EXPECT_TRUE(log.bevat(schoon)) << log.alles();
    EXPECT_TRUE(log.bevat(nietGecomprimeerd)) << log.alles();
    EXPECT_FALSE(log.bevat(gecomprimeerd)) << log.alles();
    // Searches for the bare word instead of the whole sentence in `undo`, so an offer in other
    // wording is caught too.
    EXPECT_FALSE(log.bevat("Undo")) << "Undo is disabled in safe mode: " << log.alles();
    EXPECT_FALSE(SorvekVenster::isIngeschakeld(wxID_UNDO, venster->geefToestand()));
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor + 1);
}

TEST_F(SchoonmaakTest, ACompactionThatFailsOnAFullDiskIsNoSuccess) {
    bouwKluis(true);
    // Joins the stored passwords into one string, so a single comparison afterwards shows whether
    // one of them was rewritten.
    const wxString voor =
        app->ExecuteQuery("select group_concat(pwd, '|') from Accounts").GetAsString(0);
    {
        // Lives only for the clean-up. The limit counts for the whole process, so the queries
        // below must run after it is lifted.
        const BestandsGrens grens(1024);
        maakSchoon();
    }
    EXPECT_TRUE(log.bevat("The database file could not be compacted.")) << log.alles();
    EXPECT_TRUE(log.bevat("no account was re-saved")) << log.alles();
    EXPECT_FALSE(log.bevat(schoon)) << log.alles();
    EXPECT_EQ(app->ExecuteQuery("select group_concat(pwd, '|') from Accounts").GetAsString(0),
              voor);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
}
