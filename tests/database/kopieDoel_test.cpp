// A copy never replaces a database file that another connection still uses:
// renamed onto the file under a writing process, it would make that
// process's pending change fail ("disk I/O error") and lose it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "db_omgeving.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/inGebruikSlot.h"
#include "geschreven_vragen.h"
#include "levend_kind.h"
#include "log_capture.h"
#include "tweede_kopie.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

namespace {

const char* const inGebruik = "is open in another program";

int32_t markeringVan(uint32_t procesId, uint32_t os) {
    return static_cast<int32_t>(procesId | (os << 20));
}

// A copy onto a target whose marker is no evidence either way: the user is
// told what is known (each of bekend) and decides; never that another
// program has the file open. No keeps the file, Yes replaces it. Gives what
// went wrong, empty when nothing did (also usable in a child process).
std::string beslistDoorGebruiker(dbtest::Omgeving& omgeving, dbtest::TestDB& db, int32_t markering,
                                 std::vector<std::string> bekend) {
    std::string fout;
    auto eis = [&](bool goed, const std::string& wat) {
        if (!goed) fout += wat + "\n";
    };
    const std::string doel = omgeving.maakBestand("twijfel.dbso", {7});
    RuweVerbinding(doel).voerUit("pragma user_version=" + std::to_string(markering));
    for (const int antwoord : {wxID_NO, wxID_YES}) {
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(antwoord);
        sorvektest::LogCapture log;
        const int uitkomst = db.kopieerNaar(wxString::FromUTF8(doel));
        const bool ja = antwoord == wxID_YES;
        eis(uitkomst == (ja ? 0 : 1), "result " + std::to_string(uitkomst));
        eis(RuweVerbinding(doel).getal("select count(*) from t") == (ja ? 3 : 1),
            "the target was replaced only on Yes");
        eis(vragen.gesteld().size() == 1 && vragen.overgebleven() == 0, "one question asked");
        const std::string vraag =
            vragen.gesteld().empty() ? std::string() : vragen.gesteld()[0].tekst;
        for (const std::string& deel : bekend)
            eis(vraag.find(deel) != std::string::npos,
                "the question names \"" + deel + "\": " + vraag);
        eis(vraag.find(inGebruik) == std::string::npos && !log.bevat(inGebruik),
            "no claim that another program has it open: " + vraag + log.alles());
        eis(log.fouten().empty(), "no error: " + log.alles());
    }
    std::remove(doel.c_str());
    return fout;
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

// Runs only in the copies of this program that the next test starts from
// another path: has the file SORVEK_KIND_DB open for writing as the program
// does (its marker in it), and waits to be killed.
TEST(KopieDoel, DISABLED_TweedeKopieWacht) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    dbtest::houdOpenTotKill();
}

// A copy of this program that has the file open for writing holds no
// SQLite lock between its changes, but the file's in-use lock, from
// whatever executable it was started: a hard link, or a byte-identical copy
// at another path (another executable file). Such a file is not replaced;
// once the copy is killed the lock is gone and its marker is a leftover.
TEST(KopieDoel, AFileOpenInALiveCopyIsNotReplaced) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const uint32_t os = static_cast<uint32_t>(SorvekPlatform::besturingssysteemId());
    for (const auto soort : {TweedeKopie::Soort::kopie, TweedeKopie::Soort::link}) {
        const bool kopie = soort == TweedeKopie::Soort::kopie;
        SCOPED_TRACE(kopie ? "started from a copied executable" : "started through a hard link");
        const std::string doel = omgeving.maakBestand(kopie ? "kopie.dbso" : "link.dbso", {7});
        setenv("SORVEK_KIND_DB", doel.c_str(), 1);
        TweedeKopie tweede("KopieDoel.DISABLED_TweedeKopieWacht", soort);
        unsetenv("SORVEK_KIND_DB");
        ASSERT_TRUE(tweede.bezig);
        if (kopie) {
            ASSERT_FALSE(tweede.gelinkt) << "another executable file";
        }
        ASSERT_EQ(RuweVerbinding(doel).getal("pragma user_version"),
                  markeringVan(static_cast<uint32_t>(tweede.pid), os));
        {
            sorvektest::LogCapture log;
            EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 1);
            EXPECT_TRUE(log.bevat(inGebruik)) << log.alles();
            EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 1);
        }
        tweede.stop();
        sorvektest::LogCapture log;
        EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 0) << log.alles();
        EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 3);
    }
}

// Runs only as the program the next test starts: another process that
// must not get the write lock of SORVEK_KIND_DB.
TEST(KopieDoel, DISABLED_SchrijftNiet) {
    const char* pad = std::getenv("SORVEK_KIND_DB");
    if (pad == nullptr) GTEST_SKIP() << "only runs as a started program";
    RuweVerbinding verbinding(pad);
    EXPECT_EQ(verbinding.voerUit("begin immediate"), SQLITE_BUSY);
}

// Another connection of this process that has the file open for writing
// holds the lock too; the question about it leaves the connection's SQLite
// locks as they are (another process still cannot write into its
// transaction).
TEST(KopieDoel, TheInUseLockLeavesSQLitesLocksAlone) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const std::string doel = omgeving.maakBestand("hier.dbso", {7});
    SQLite3DB ander(wxFileName(wxString::FromUTF8(doel)), false, wxString());
    ASSERT_TRUE(ander.isDBOpen());
    ASSERT_EQ(ander.executeUpdate("begin immediate; insert into t values(8)"), 0);
    EXPECT_EQ(InGebruikSlot::geefStand(doel), InGebruikSlot::Stand::gehouden);
    EXPECT_EQ(ander.geefAndereSchrijvers(), InGebruikSlot::Stand::vrij) << "only itself";
    // Another process cannot begin a write meanwhile: the reserved lock
    // stays. (A started program: a forked child would share SQLite's
    // knowledge of this process's locks.)
    char eigen[4096];
    const ssize_t n = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
    ASSERT_GT(n, 0);
    eigen[n] = '\0';
    setenv("SORVEK_KIND_DB", doel.c_str(), 1);
    const std::string opdracht = std::string("'") + eigen +
                                 "' --gtest_filter=KopieDoel.DISABLED_SchrijftNiet "
                                 "--gtest_also_run_disabled_tests >/dev/null 2>&1";
    const int stand = std::system(opdracht.c_str());
    unsetenv("SORVEK_KIND_DB");
    EXPECT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0) << "the write lock was lost";
    EXPECT_EQ(ander.executeUpdate("commit"), 0);
    ander.sluitDB();
    EXPECT_EQ(InGebruikSlot::geefStand(doel), InGebruikSlot::Stand::vrij);
    EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 2);
}

// A marker whose writer holds no in-use lock on the file is a leftover,
// whichever process now runs under its id: a live process of this very
// program that does not have the file open, another program, process 1
// (another user's when the tests run as a user); so are this process's own
// marker and none.
TEST(KopieDoel, AMarkerWithoutTheInUseLockIsALeftover) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const uint32_t os = static_cast<uint32_t>(SorvekPlatform::besturingssysteemId());
    LevendKind kind;
    ASSERT_GT(kind.pid, 0);

    struct Geval {
        const char* naam;
        int32_t markering;
    };
    const Geval gevallen[] = {
        {"a live process of this program", markeringVan(static_cast<uint32_t>(kind.pid), os)},
        {"another program", markeringVan(static_cast<uint32_t>(getppid()), os)},
        {"process 1", markeringVan(1, os)},
        {"this process", static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering())},
        {"no marker", 0},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const std::string doel = omgeving.maakBestand(
            std::string("doel-") + std::to_string(&geval - gevallen) + ".dbso", {7});
        RuweVerbinding(doel).voerUit("pragma user_version=" + std::to_string(geval.markering));
        sorvektest::GeschrevenVragen vragen;
        sorvektest::LogCapture log;
        EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 0);
        EXPECT_FALSE(log.bevat(inGebruik)) << log.alles();
        EXPECT_TRUE(vragen.gesteld().empty()) << "nothing asked";
        EXPECT_EQ(RuweVerbinding(doel).getal("select count(*) from t"), 3);
    }
}

// Without a lock the marker is no evidence that the file is in use, nor
// that it is not, where the writer cannot be told: a value that this
// program never writes as its marker (another program's user_version) and
// the marker of another computer's process are told as such, and the user
// decides.
TEST(KopieDoel, WithoutEvidenceTheUserDecides) {
    Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    EXPECT_EQ(beslistDoorGebruiker(omgeving, *db, 53,
                                   {"holds the value 53", "no write marker of this program"}),
              "")
        << "a foreign user_version";
    EXPECT_EQ(beslistDoorGebruiker(omgeving, *db, markeringVan(4242, 8),
                                   {"process ID 4242", "on another computer running"}),
              "")
        << "another computer";
}
