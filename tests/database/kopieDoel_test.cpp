// A copy never replaces a database file that another connection still uses:
// renamed onto the file under a writing process, it would make that
// process's pending change fail ("disk I/O error") and lose it.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db_omgeving.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/procesInfo.h"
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

const uint32_t linux_ = static_cast<uint32_t>(SorvekPlatform::besturingssysteemId());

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

// Runs only in the copy of this program that the next test starts from
// another path: waits to be killed.
TEST(KopieDoel, DISABLED_TweedeKopieWacht) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    TweedeKopie::meldKlaar();
    pause();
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
    TweedeKopie tweede("KopieDoel.DISABLED_TweedeKopieWacht");
    ASSERT_TRUE(tweede.bezig);

    struct Geval {
        const char* naam;
        int32_t markering;
        int verwacht;
    };
    const Geval gevallen[] = {
        {"a live copy of this program", markeringVan(static_cast<uint32_t>(kind.pid), os), 1},
        // A copy of the file (where no link could be made) is another program.
        {"a live copy of this program started from another path",
         markeringVan(static_cast<uint32_t>(tweede.pid), os), tweede.gelinkt ? 1 : 0},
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

// Without a lock and without a live copy of this program, the marker is no
// evidence that the file is in use, nor that it is not: a value that this
// program never writes as its marker (another program's user_version), the
// marker of another computer's process, and a marker of this computer whose
// process may not be looked at (another user's) are told as such, and the
// user decides.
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

    // Process 1 as a process sees it that may not look at it: another user
    // (a test run as root drops to "nobody" in a child).
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        close(buis[0]);
        std::string uit;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            uit = "skip: privileges could not be dropped";
        } else if (ProcesInfo::geefStand(1) != ProcesInfo::Stand::onbekend) {
            uit = "skip: process 1 can be looked at here";
        } else {
            Omgeving eigen;
            setenv("XDG_STATE_HOME", eigen.pad("").c_str(), 1);
            auto kindDb = eigen.verbind();
            kindDb->executeUpdate("create table t(x); insert into t values(1),(2),(3)");
            uit = beslistDoorGebruiker(eigen, *kindDb, markeringVan(1, linux_),
                                       {"process ID 1", "on this computer", "may not look at it"});
        }
        const bool geschreven =
            write(buis[1], uit.data(), uit.size()) == static_cast<ssize_t>(uit.size());
        _exit(geschreven ? 0 : 3);
    }
    close(buis[1]);
    std::string uit;
    char buffer[4096];
    for (ssize_t n; (n = read(buis[0], buffer, sizeof buffer)) > 0;)
        uit.append(buffer, static_cast<size_t>(n));
    close(buis[0]);
    int stand = 0;
    waitpid(kind, &stand, 0);
    EXPECT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0);
    if (uit.rfind("skip:", 0) == 0) GTEST_SKIP() << uit;
    EXPECT_EQ(uit, "") << "a process that may not be looked at";
}
