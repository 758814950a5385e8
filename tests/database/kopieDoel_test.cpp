// A copy never replaces a database file that another connection still uses:
// renamed onto the file under a writing process, it would make that
// process's pending change fail ("disk I/O error") and lose it.
#include <gtest/gtest.h>

#include "db_omgeving.h"
#include "levend_kind.h"
#include "desktop/platform/besturingssysteem.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

namespace {

const char* const inGebruik = "is open in another program";

int32_t markeringVan(uint32_t procesId, uint32_t os) {
    return static_cast<int32_t>(procesId | (os << 20));
}

}  // namespace

TEST(KopieDoel, AFileWithAPendingChangeOfAnotherConnectionIsNotReplaced) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const std::string doel = omgeving.maakBestand("ander.dbso", {7});
    RuweVerbinding ander(doel);
    ASSERT_EQ(ander.voerUit("begin immediate; insert into t values(8)"), SQLITE_OK);

    sorvektest::LogCapture log;
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 1);
    EXPECT_TRUE(log.bevat(inGebruik)) << log.alles();
    EXPECT_TRUE(log.bevat(doel)) << log.alles();
    EXPECT_EQ(ander.voerUit("commit"), SQLITE_OK) << "the other connection keeps its change";
    EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 2);
    EXPECT_EQ(wxFindFirstFile(wxString::FromUTF8(omgeving.pad(".sorvek-*"))), wxString())
        << "no copy was made";

    // Without the other's change the copy replaces the file.
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 0);
    EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 3);
}

// A copy of this program that has the file open for writing holds no lock
// between its changes, but its write marker is in the file. A marker whose
// process is gone (a crash) or that is this very process does not stop the
// copy.
TEST(KopieDoel, AFileMarkedByAnotherLiveWriterIsNotReplaced) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const uint32_t os = static_cast<uint32_t>(SorvekPlatform::besturingssysteemId());
    LevendKind kind;
    ASSERT_GT(kind.pid, 0);

    struct Geval {
        const char* naam;
        int32_t markering;
        int verwacht;
    };
    const Geval gevallen[] = {
        {"a live copy of this program", markeringVan(static_cast<uint32_t>(kind.pid), os), 1},
        {"another computer", markeringVan(4242, 8), 1},
        {"this process", static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()), 0},
        {"no marker", 0, 0},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const std::string doel = omgeving.maakBestand(
            std::string("doel-") + std::to_string(&geval - gevallen) + ".dbso", {7});
        RuweVerbinding(doel).voerUit("pragma user_version=" + std::to_string(geval.markering));
        sorvektest::LogCapture log;
        EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), geval.verwacht);
        EXPECT_EQ(log.bevat(inGebruik), geval.verwacht == 1) << log.alles();
        EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"),
                  geval.verwacht == 1 ? 1 : 3);
    }

    // The marker of a copy that has ended (killed) is a leftover.
    const std::string doel = omgeving.maakBestand("verlaten.dbso", {7});
    RuweVerbinding(doel).voerUit("pragma user_version=" +
                                 std::to_string(markeringVan(static_cast<uint32_t>(kind.pid), os)));
    kind.stop();
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 0);
    EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 3);
}
