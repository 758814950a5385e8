// The open database file replaced or removed by another program while a
// change is pending: the connection commits nothing into the file that no
// longer has the name, saves what it holds beside the file, and leaves the
// journal of whoever writes the new file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db_omgeving.h"
#include "log_capture.h"
#include "sqlite_proces.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;
using sorvektest::SQLiteProces;

namespace {

using Rijen = std::vector<std::string>;

// The files saved beside pad for a replaced file.
std::vector<std::string> bewaard(const std::string& pad) {
    const std::filesystem::path bestand(pad);
    const std::string begin = bestand.stem().string() + ".kept-when-replaced-";
    std::vector<std::string> namen;
    for (const auto& ingang : std::filesystem::directory_iterator(bestand.parent_path())) {
        const std::string naam = ingang.path().filename().string();
        if (naam.rfind(begin, 0) == 0 && ingang.path().extension() == bestand.extension())
            namen.push_back(ingang.path().string());
    }
    return namen;
}

unsigned modus(const std::string& pad) {
    struct stat info {};
    return ::stat(pad.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

bool bestaat(const std::string& pad) { return ::access(pad.c_str(), F_OK) == 0; }

class Vervangen : public testing::Test {
protected:
    // The file holds row 1 (committed); row 2 is pending in the connection.
    void SetUp() override {
        bestand = omgeving.maakBestand("kluis.dbso", {1});
        omgeving.bewaarInstellingen(bestand);
        db = omgeving.verbind();
        ASSERT_TRUE(db->isDBOpen());
        ASSERT_EQ(db->zetTransaktie(1, wxString()), 0);
        ASSERT_EQ(db->startTransaktie(), 0);
        ASSERT_EQ(db->executeUpdate("insert into t values(2)"), 0);
        ASSERT_TRUE(db->heeftOnbevestigdeWijziging());
    }
    // Another program writes a new file (rows 7) and renames it onto the path.
    void vervangDoorHernoemen() {
        const std::string nieuw = omgeving.maakBestand("nieuw.dbso", {7});
        ASSERT_EQ(std::rename(nieuw.c_str(), bestand.c_str()), 0);
    }

    Omgeving omgeving;
    std::string bestand;
    std::unique_ptr<dbtest::TestDB> db;
    sorvektest::LogCapture log;
};

}  // namespace

// However the file went (renamed over, removed and written anew as a
// checkout does, removed), and whatever comes first (a commit, a write, the
// close, a look from the window): nothing is committed into the old file,
// no success is claimed, what the connection held with its pending change
// is saved once, privately, beside the file, and the report says where. The
// file now at the path stays as the other program left it, with no journal
// of this connection beside it to be played into it.
TEST_F(Vervangen, NothingIsCommittedAndTheWorkIsSavedBesideTheFile) {
    const struct {
        const char* naam;
        std::function<void()> vervang;
        bool nieuwBestand;
    } vervangingen[] = {
        {"renamed over", [this] { vervangDoorHernoemen(); }, true},
        {"removed and written anew",
         [this] {
             ASSERT_EQ(::unlink(bestand.c_str()), 0);
             RuweVerbinding nieuw(bestand);
             ASSERT_EQ(nieuw.voerUit("create table t(x); insert into t values(7)"), SQLITE_OK);
         },
         true},
        {"removed", [this] { ASSERT_EQ(::unlink(bestand.c_str()), 0); }, false},
    };
    const struct {
        const char* naam;
        std::function<void(dbtest::TestDB&)> doe;
    } aanleidingen[] = {
        {"commit", [](dbtest::TestDB& d) { EXPECT_EQ(d.commitTransaktie(), 2); }},
        {"write", [](dbtest::TestDB& d) { EXPECT_EQ(d.startTransaktie(), 2); }},
        {"close",
         [](dbtest::TestDB& d) {
             d.sluitDB();
             EXPECT_FALSE(d.isDBOpen());
         }},
        {"look", [](dbtest::TestDB& d) { EXPECT_TRUE(d.volgVervangenBestand()); }},
    };
    for (const auto& vervanging : vervangingen) {
        for (const auto& aanleiding : aanleidingen) {
            SCOPED_TRACE(std::string(vervanging.naam) + ", then " + aanleiding.naam);
            db.reset();
            for (const std::string& oud : bewaard(bestand)) ::unlink(oud.c_str());
            ::unlink(bestand.c_str());
            SetUp();
            log.wis();
            vervanging.vervang();
            aanleiding.doe(*db);

            EXPECT_EQ(db->geefVervangenNummer(), 1u);
            const std::vector<std::string> kopieen = bewaard(bestand);
            ASSERT_EQ(kopieen.size(), 1u) << log.alles();
            const std::string& kopie = kopieen.front();
            EXPECT_EQ(modus(kopie), 0600u);
            {
                RuweVerbinding inhoud(kopie);
                EXPECT_EQ(inhoud.teksten("select x from t order by x"), (Rijen{"1", "2"}));
                EXPECT_EQ(inhoud.getal("pragma user_version"), 0);
            }
            EXPECT_TRUE(log.bevat("\"" + bestand + "\" " +
                                  (vervanging.nieuwBestand
                                       ? "was replaced by another program since it was opened here"
                                       : "was removed or renamed by another program since it was "
                                         "opened here")))
                << log.alles();
            EXPECT_TRUE(
                log.bevat("with its change not yet committed, was saved as \"" + kopie + "\""))
                << log.alles();
            for (const char* onwaar : {"readonly database", "disk I/O error", "is lost"})
                EXPECT_FALSE(log.bevat(onwaar)) << log.alles();

            // Later commits and writes are refused without a second copy.
            if (db->isDBOpen()) {
                EXPECT_TRUE(db->isVervangen());
                EXPECT_FALSE(db->heeftOnbevestigdeWijziging());
                EXPECT_EQ(db->startTransaktie(), 2);
                EXPECT_EQ(db->zetTransaktie(1, "Veilig"), 2);
                EXPECT_EQ(bewaard(bestand).size(), 1u);
                db->sluitDB();
                EXPECT_FALSE(db->isDBOpen()) << log.alles();
            }
            EXPECT_FALSE(bestaat(bestand + "-journal"));
            if (vervanging.nieuwBestand) {
                RuweVerbinding nu(bestand);
                EXPECT_EQ(nu.teksten("select x from t order by x"), (Rijen{"7"}));
                EXPECT_EQ(nu.getal("pragma user_version"), 0) << "no marker written into it";
            } else {
                EXPECT_FALSE(bestaat(bestand));
            }
        }
    }
}

// Another process writing the new file has its journal under the name the
// old file's journal had (the other's opening took the old one away, as
// SQLite does with a journal it finds without a writer): ending this
// connection's transaction leaves that journal alone, and the other
// process's change commits.
TEST_F(Vervangen, TheJournalOfTheNewFilesWriterStays) {
    vervangDoorHernoemen();
    ASSERT_EQ(::unlink((bestand + "-journal").c_str()), 0);
    SQLiteProces ander(bestand);
    ASSERT_EQ(ander.voerUit("begin"), "ok");
    ASSERT_EQ(ander.voerUit("insert into t values(8)"), "ok");
    ASSERT_TRUE(bestaat(bestand + "-journal"));

    EXPECT_EQ(db->commitTransaktie(), 2);
    EXPECT_TRUE(bestaat(bestand + "-journal")) << "the other process's journal";
    db->sluitDB();
    EXPECT_TRUE(bestaat(bestand + "-journal"));
    EXPECT_EQ(ander.voerUit("commit"), "ok");
    RuweVerbinding nu(bestand);
    EXPECT_EQ(nu.teksten("select x from t order by x"), (Rijen{"7", "8"}));
    EXPECT_EQ(bewaard(bestand).size(), 1u);
}

// Where the work cannot be saved (the folder went with the file: no new
// file can be made beside it) it stays in the connection, which commits
// nothing and does not close; it is saved at the next try once the folder
// is back.
TEST_F(Vervangen, WorkThatCannotBeSavedStaysHereUntilItIs) {
    const std::filesystem::path map = std::filesystem::path(bestand).parent_path();
    const std::string elders = map.string() + ".weg";
    ASSERT_EQ(std::rename(map.c_str(), elders.c_str()), 0);
    EXPECT_EQ(db->commitTransaktie(), 2);
    EXPECT_TRUE(log.bevat("could not be saved beside the file")) << log.alles();
    EXPECT_TRUE(db->heeftOnbevestigdeWijziging()) << "the work is only here";
    db->sluitDB();
    EXPECT_TRUE(db->isDBOpen());
    EXPECT_TRUE(log.bevat("stays open, because what it holds could not be saved")) << log.alles();

    std::filesystem::create_directory(map);
    log.wis();
    EXPECT_EQ(db->commitTransaktie(), 2) << "saved now, still not committed";
    const std::vector<std::string> kopieen = bewaard(bestand);
    ASSERT_EQ(kopieen.size(), 1u) << log.alles();
    EXPECT_TRUE(log.bevat("was saved as \"" + kopieen.front() + "\"")) << log.alles();
    RuweVerbinding inhoud(kopieen.front());
    EXPECT_EQ(inhoud.teksten("select x from t order by x"), (Rijen{"1", "2"}));
    db->sluitDB();
    EXPECT_FALSE(db->isDBOpen()) << log.alles();
    std::filesystem::remove_all(elders);
}

// The database path named anew while the file is open (a backup made the
// default database) is no replacement: the open file is still at the path
// it was opened by, and its change commits.
TEST_F(Vervangen, ANewDefaultPathIsNoReplacement) {
    db->zetDBPad(wxFileName(wxString::FromUTF8(omgeving.pad("standaard.dbso"))));
    EXPECT_EQ(db->commitTransaktie(), 0) << log.alles();
    EXPECT_FALSE(db->isVervangen());
    EXPECT_TRUE(bewaard(bestand).empty());
    db->sluitDB();
    RuweVerbinding nu(bestand);
    EXPECT_EQ(nu.teksten("select x from t order by x"), (Rijen{"1", "2"}));
}
