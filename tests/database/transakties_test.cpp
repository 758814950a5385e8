// The single open transaction and the savepoints, checked by reading the
// file through another connection after the database was closed.
#include <gtest/gtest.h>

#include "db_omgeving.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

namespace {

// Opens a connection of its own, so it sees only what has been committed: a row still pending in
// db is missing from the result. Sorting by rowid gives the rows in the order they were inserted.
std::vector<std::string> inhoud(const std::string& bestand) {
    RuweVerbinding controle(bestand);
    return controle.teksten("select x from t order by rowid");
}

using Rijen = std::vector<std::string>;

class Transakties : public testing::Test {
protected:
    // Each test gets a fresh file holding the single row 1, so every expected list starts with
    // "1". The ASSERT matters because a fatal failure here makes gtest skip the test body, which
    // would otherwise use a closed database.
    void SetUp() override {
        bestand = omgeving.maakBestand("t.dbso", {1});
        omgeving.bewaarInstellingen(bestand);
        db = omgeving.verbind();
        ASSERT_TRUE(db->isDBOpen());
    }
    // Most tests drop the result; a failed insert shows up later as a missing row in inhoud.
    int voegToe(int x) { return db->executeUpdate(wxString::Format("insert into t values(%d)", x)); }

    // Declared before db on purpose: members are destroyed in reverse order, so the connection
    // closes before its surroundings go.
    Omgeving omgeving;
    std::string bestand;
    std::unique_ptr<dbtest::TestDB> db;
};

}  // namespace

TEST_F(Transakties, ChangeChangeUndoCommit) {
    // An empty name selects the single transaction; a filled one addresses a savepoint, as the
    // later tests do.
    ASSERT_EQ(db->zetTransaktie(1, wxString()), 0);
    EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusEnkel);
    EXPECT_FALSE(db->heeftOnbevestigdeWijziging());

    ASSERT_EQ(db->startTransaktie(), 0);
    voegToe(2);
    EXPECT_TRUE(db->heeftOnbevestigdeWijziging());
    ASSERT_EQ(db->startTransaktie(), 0) << "commits the first change and begins anew";
    voegToe(3);
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"})) << "the first change is final, the second pending";

    EXPECT_EQ(db->rollbackTransaktie(wxString()), 0);
    EXPECT_FALSE(db->heeftOnbevestigdeWijziging());
    // Undo with nothing pending reports 2 here and 3 in mode 0, whereas a commit with nothing
    // pending counts as success.
    EXPECT_EQ(db->rollbackTransaktie(wxString()), 2) << "undo twice: nothing pending";
    EXPECT_EQ(db->commitTransaktie(), 0) << "nothing pending";

    ASSERT_EQ(db->startTransaktie(), 0);
    voegToe(4);
    EXPECT_EQ(db->commitTransaktie(), 0);
    EXPECT_FALSE(db->heeftOpenTransaktie());
    db->sluitDB();
    // Row 3 was undone and row 4 committed, which leaves 1, 2, 4.
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "4"}));
}

TEST_F(Transakties, ModeSwitches) {
    EXPECT_EQ(db->zetTransaktie(0, wxString()), 0) << "off from mode 0 runs nothing";
    EXPECT_EQ(db->startTransaktie(), 0);
    EXPECT_FALSE(db->inTransaktie()) << "mode 0 begins nothing";
    EXPECT_EQ(db->rollbackTransaktie(wxString()), 3);
    EXPECT_EQ(db->zetTransaktie(0, "Veilig"), 3) << "release in mode 0";
    // An unknown first argument is refused either way, but the code differs: 3 without a name, 2
    // with one.
    EXPECT_EQ(db->zetTransaktie(7, wxString()), 3);
    EXPECT_EQ(db->zetTransaktie(7, "Veilig"), 2);

    ASSERT_EQ(db->zetTransaktie(1, wxString()), 0);
    EXPECT_EQ(db->zetTransaktie(0, "Veilig"), 3) << "release in mode 1";
    db->startTransaktie();
    voegToe(2);
    EXPECT_EQ(db->zetTransaktie(1, wxString()), 0) << "switching on again commits";
    EXPECT_FALSE(db->heeftOnbevestigdeWijziging());
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"}));

    // The repeated switch above left mode 1 on, so a new transaction can begin without another
    // zetTransaktie.
    db->startTransaktie();
    voegToe(3);
    EXPECT_EQ(db->zetTransaktie(0, wxString()), 0) << "switching off commits";
    EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusGeen);
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "3"}));
}

TEST_F(Transakties, SavepointReleaseAndRollback) {
    ASSERT_EQ(db->zetTransaktie(1, wxString()), 0);
    db->startTransaktie();
    voegToe(2);
    // Row 2 has to be final before the savepoint is set. SQLite commits on releasing a savepoint
    // only when that savepoint opened the transaction itself; inside an open one the release would
    // leave everything pending.
    ASSERT_EQ(db->zetTransaktie(1, "SorvekVeiligeMode"), 0) << "commits the pending change first";
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"}));
    EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
    EXPECT_FALSE(db->heeftOnbevestigdeWijziging());
    // A plain commit is refused with 1 while savepoints are open, yet startTransaktie returns 0
    // without doing anything, so a caller may start unconditionally.
    EXPECT_EQ(db->commitTransaktie(), 1);
    EXPECT_EQ(db->startTransaktie(), 0) << "safe mode begins nothing";
    EXPECT_EQ(db->zetTransaktie(1, wxString()), 2) << "no single-transaction switch during safe mode";

    voegToe(3);
    // Rolling back to a savepoint undoes row 3 but keeps the savepoint open, so row 4 falls under
    // the same one and becomes final with its release.
    EXPECT_EQ(db->rollbackTransaktie("SorvekVeiligeMode"), 0);
    EXPECT_EQ(db->geefSavepoints().size(), 1u) << "the savepoint stays";
    EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
    voegToe(4);
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"})) << "nothing of safe mode is in the file yet";

    ASSERT_EQ(db->zetTransaktie(0, "SorvekVeiligeMode"), 0);
    EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusGeen);
    EXPECT_TRUE(db->geefSavepoints().empty());
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "4"}));

    // Nested savepoints: releasing the outer one releases the inner one too.
    ASSERT_EQ(db->zetTransaktie(1, "Buiten"), 0);
    ASSERT_EQ(db->zetTransaktie(1, "Binnen"), 0);
    voegToe(5);
    ASSERT_EQ(db->zetTransaktie(0, "buiten"), 0) << "savepoint names compare without case";
    EXPECT_TRUE(db->geefSavepoints().empty());
    EXPECT_FALSE(db->inTransaktie());
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "4", "5"}));
}

// The blocks build on each other through one file: the rows grow from 1 to 1, 2, then 1, 2, 3,
// then 1, 2, 3, 4. They cannot be reordered.
TEST_F(Transakties, CloseEndsEveryMode) {
    {
        SCOPED_TRACE("mode 1 with a pending change");
        db->zetTransaktie(1, wxString());
        db->startTransaktie();
        voegToe(2);
        // Set by hand so that the check after closing shows the flag being reset.
        db->zetVeranderd();
        db->sluitDB();
        EXPECT_FALSE(db->isDBOpen());
        EXPECT_FALSE(db->isVeranderd());
        EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusGeen);
        EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"}));
    }
    {
        SCOPED_TRACE("mode 2 with one savepoint");
        ASSERT_EQ(db->open(false, wxString()), 0);
        ASSERT_EQ(db->zetTransaktie(1, "SorvekVeiligeMode"), 0);
        voegToe(3);
        db->sluitDB();
        EXPECT_TRUE(db->geefSavepoints().empty());
        EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusGeen);
        EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "3"}));
    }
    {
        SCOPED_TRACE("a later safe mode starts from an empty list");
        ASSERT_EQ(db->open(false, wxString()), 0);
        ASSERT_EQ(db->zetTransaktie(1, "SorvekVeiligeMode"), 0);
        // A name left over from the previous block would make this 2.
        EXPECT_EQ(db->geefSavepoints().size(), 1u);
        ASSERT_EQ(db->zetTransaktie(0, "SorvekVeiligeMode"), 0);
        EXPECT_EQ(db->geefTransaktieModus(), SQLite3Basis::modusGeen);
    }
    {
        SCOPED_TRACE("destruction commits as well");
        db->zetTransaktie(1, wxString());
        db->startTransaktie();
        voegToe(4);
        // Leaves db null, so this block must stay the last.
        db.reset();
        EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2", "3", "4"}));
    }
}

// A reader in another process blocks the commit. The change must stay
// pending (undoable, committed later), not be dropped, and a close must not
// throw it away.
TEST_F(Transakties, ACommitBlockedByAReaderKeepsTheChange) {
    db->zetTransaktie(1, wxString());
    db->startTransaktie();
    voegToe(2);

    // Held by pointer so that the reader can be dropped halfway through the test.
    auto lezer = std::make_unique<RuweVerbinding>(bestand);
    // A plain begin takes no lock yet in SQLite; the select takes the shared lock, and the open
    // transaction keeps it.
    ASSERT_EQ(lezer->voerUit("begin; select count(*) from t;"), SQLITE_OK);
    ASSERT_EQ(lezer->getal("select count(*) from t"), 1);

    sorvektest::LogCapture log;
    EXPECT_EQ(db->commitTransaktie(), 2);
    EXPECT_TRUE(log.bevat("SQLite3 error:")) << log.alles();
    EXPECT_TRUE(db->heeftOnbevestigdeWijziging()) << "the change is still there";

    // Clears the commit's error, so what is found next comes from the close.
    log.wis();
    db->sluitDB();
    EXPECT_TRUE(db->isDBOpen()) << "closing would have lost the change";
    EXPECT_TRUE(log.bevat("stays open")) << log.alles();

    // Ending the read transaction gives up the shared lock, and the second close can then commit
    // row 2.
    lezer->voerUit("commit");
    lezer.reset();
    db->sluitDB();
    EXPECT_FALSE(db->isDBOpen());
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"}));
}

TEST_F(Transakties, CleanUpAndMarker) {
    EXPECT_EQ(db->geefUserVersion(), 0) << "a fresh file";
    db->zetTransaktie(1, wxString());
    db->startTransaktie();
    voegToe(2);
    sorvektest::LogCapture log;
    // SQLite refuses a vacuum inside a transaction, so row 2 must be committed first.
    EXPECT_EQ(db->schoonDB(), 0);
    EXPECT_TRUE(log.fouten().empty()) << "the pending change is committed before the vacuum: " << log.alles();
    EXPECT_TRUE(db->isVeranderd());
    // SQLite stores the user version as a signed 32-bit number. The cast lets a marker with its
    // top bit set compare equal: 0x80000000 reads back as -2147483648.
    EXPECT_EQ(static_cast<uint32_t>(db->geefUserVersion()), SQLite3Basis::geefEigenSchrijfMarkering());
    EXPECT_EQ(inhoud(bestand), (Rijen{"1", "2"}));

    // SQLite cannot compact inside the savepoint: nothing is tried and
    // nothing counts as done.
    db->wisVeranderd();
    ASSERT_EQ(db->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    // Refused with 1 and no logged error, and the flag cleared above stays cleared.
    EXPECT_EQ(db->schoonDB(), 1);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_FALSE(db->isVeranderd());

    db->zetUserVersion(-5);
    EXPECT_EQ(db->geefUserVersion(), -5) << "a negative marker is kept as it stands";
    db->sluitDB();

    ASSERT_EQ(db->open(true, wxString()), 0);
    EXPECT_EQ(db->schoonDB(), 1);
    EXPECT_FALSE(db->isVeranderd()) << "read-only: nothing happens";
}
