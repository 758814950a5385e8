// Copying the open database with the online backup: the copy carries no
// write marker, and a busy source makes the copy fail instead of hang.
#include <gtest/gtest.h>

#include "db_omgeving.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

// Runs kopieerNaar on an open database and reads each good copy back through a separate raw
// connection. The first test copies a memory database that carries a marker. The second keeps one
// file-backed connection and meets an open savepoint, another connection's lock and a missing
// folder in turn; each gives 2 and a logged reason, and afterwards the same connection copies with
// 0.
TEST(Kopie, TheCopyHoldsTheDataButNoWriteMarker) {
    Omgeving omgeving;
    auto db = omgeving.verbind();  // a memory database
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2)"), 0);
    // The marker is set by hand so that the source's user_version is not 0; otherwise the check on
    // the copy would pass without proving anything.
    db->zetUserVersion(static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()));

    const std::string doel = omgeving.pad("kopie.dbso");
    ASSERT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 0);
    RuweVerbinding kopie(doel);
    EXPECT_EQ(kopie.getal("select count(*) from t"), 2);
    EXPECT_EQ(kopie.getal("pragma user_version"), 0);
    EXPECT_NE(db->geefUserVersion(), 0) << "the source keeps its marker";
}

TEST(Kopie, UncommittedChangesOrABusySourceDoNotHang) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("bron.dbso", {1});
    omgeving.bewaarInstellingen(bestand);
    auto db = omgeving.verbind();
    sorvektest::LogCapture log;

    ASSERT_EQ(db->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    db->executeUpdate("insert into t values(2)");
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(omgeving.pad("a.dbso"))), 2);
    EXPECT_TRUE(log.bevat("not committed yet")) << log.alles();
    ASSERT_EQ(db->zetTransaktie(0, "SorvekVeiligeMode"), 0);

    log.wis();
    RuweVerbinding schrijver(bestand);
    ASSERT_EQ(schrijver.voerUit("begin exclusive"), SQLITE_OK);
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(omgeving.pad("b.dbso"))), 2);
    EXPECT_TRUE(log.bevat("database is locked")) << log.alles();
    // Ends the exclusive lock; while it lasted, the last copy below would fail with 2 as well.
    schrijver.voerUit("rollback");

    log.wis();
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(omgeving.pad("geen-map/c.dbso"))), 2);
    EXPECT_TRUE(log.bevat("SQLite3 error:")) << log.alles();
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(omgeving.pad("d.dbso"))), 0);
    // Row 1 comes from maakBestand and row 2 from the savepoint that zetTransaktie(0) ended.
    EXPECT_EQ(RuweVerbinding(omgeving.pad("d.dbso")).getal("select count(*) from t"), 2);
}
