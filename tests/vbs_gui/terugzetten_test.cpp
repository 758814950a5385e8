// The copy of the database file that is put back after a version-control
// client never undoes anyone's work and never lands anywhere but where it
// was taken from:
// - another writer (the sqlite3 program) commits rows while the operation
//   runs, and a third one is killed in the middle of a large commit (a hot
//   journal beside a file whose header counts pages it does not have yet),
//   holds the file in the middle of a commit, or completes its commit while
//   the file is looked at: the file is left to SQLite, the committed rows
//   stay, and the copy is kept (and said where) until an opening finds the
//   file whole; at the end of the operation, at the next opening after a
//   kill, and around a real git commit whose hook does the writing;
// - a folder on the file's path that is another folder by now (an empty
//   mount point, a link to a folder elsewhere, a mount) gets nothing, and
//   the message says where the copy went;
// - a FIFO in place of the copy or of the file holds nothing up;
// - the copy holds committed work (a killed writer's hot journal, frames in
//   a write-ahead log), also for the revert that writes the file anew;
// - a file with a second name, and another database at the path, are left
//   as they are with the copy kept; a missing file's journal is kept beside
//   the copy put back.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include "desktop/platform/modusHerstel.h"
#include "sqlite_proces.h"
#include "tweede_kopie.h"
#include "vbs_omgeving_test.h"

using vbstest::bestandenIn;
using vbstest::maakDatabase;
using vbstest::modusVan;
using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

bool wachtTot(const std::function<bool()>& klaar) {
    for (int i = 0; i < 6000; ++i) {
        if (klaar()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool bestaat(const std::string& pad) {
    struct stat info {};
    return ::lstat(pad.c_str(), &info) == 0;
}

// Rows the other writer commits: 50 of 2000 bytes.
const char* const werk =
    "create table werk(x); with recursive r(i) as (select 1 union all select i + 1 from r where "
    "i < 50) insert into werk select randomblob(2000) from r;";
// What an opening of the file finds after all: SQLite's check and the rows.
const char* const controle = "pragma integrity_check; select count(*) from werk;";
const char* const gaaf = "ok\n50\n";

// A third writer's large commit, killed when it extends the file: the file
// size limit ends sqlite3 (SIGXFSZ) as it writes the new pages after the
// first, whose header already counts them; its journal stays beside the
// file. The state is checked, so that a change in how SQLite commits shows.
void breekCommitAf(const std::string& db) {
    struct stat info {};
    ASSERT_EQ(::stat(db.c_str(), &info), 0);
    const long blokken = static_cast<long>(info.st_size / 512) + 16;
    sh("(ulimit -c 0; ulimit -f " + std::to_string(blokken) + "; exec sqlite3 " + q(db) +
       " \"with recursive r(i) as (select 1 union all select i + 1 from r where i < 200) insert "
       "into werk select randomblob(3000) from r\"); true");
    struct stat journaal {};
    ASSERT_EQ(::stat((db + "-journal").c_str(), &journaal), 0) << "no journal left";
    ASSERT_GT(journaal.st_size, 0);
    const int fd = ::open(db.c_str(), O_RDONLY);
    EXPECT_FALSE(ModusHerstel::isHeleDatabase(fd)) << "the header counts the new pages";
    ::close(fd);
}

// A writer in the middle of its commit, as SQLite holds the file then: its
// exclusive lock (POSIX locks on the pending byte and the shared range), and
// a file whose header counts a page that is not written yet. It writes that
// page and lets go once the file "los" exists, or after 0.1 s with "-";
// "gedaan" says it has done.
class Schrijver {
public:
    Schrijver(const sorvektest::TempDir& map, const std::string& db, bool wachtOpLos)
        : klaar(map.file("schrijver-klaar")), los(map.file("los")), gedaan(map.file("gedaan")) {
        const std::string script = map.file("schrijver.py");
        schrijf(script,
                "import fcntl, os, sys, time\n"
                "db, klaar, los, gedaan = sys.argv[1:5]\n"
                "fd = os.open(db, os.O_RDWR)\n"
                "fcntl.lockf(fd, fcntl.LOCK_EX, 1, 0x40000000)\n"
                "fcntl.lockf(fd, fcntl.LOCK_EX, 510, 0x40000002)\n"
                "grootte = os.fstat(fd).st_size\n"
                "laatste = os.pread(fd, 4096, grootte - 4096)\n"
                "os.ftruncate(fd, grootte - 4096)\n"
                "open(klaar, 'w').close()\n"
                "if los == '-':\n"
                "    time.sleep(0.1)\n"
                "else:\n"
                "    while not os.path.exists(los):\n"
                "        time.sleep(0.01)\n"
                "os.pwrite(fd, laatste, grootte - 4096)\n"
                "os.close(fd)\n"
                "open(gedaan, 'w').close()\n");
        sh("python3 " + q(script) + " " + q(db) + " " + q(klaar) + " " +
           (wachtOpLos ? q(los) : std::string("-")) + " " + q(gedaan) +
           " </dev/null >/dev/null 2>&1 &");
        EXPECT_TRUE(wachtTot([&] { return bestaat(klaar); })) << "the writer did not start";
    }
    // Lets it complete its commit, and waits until it has.
    void klaarMaken() {
        schrijf(los, "");
        EXPECT_TRUE(wachtTot([&] { return bestaat(gedaan); })) << "the writer did not end";
    }

private:
    std::string klaar, los, gedaan;
};

enum class Moment {
    naClient,        // the operation's own check after its client
    volgendeOpening  // the program was killed; the next opening takes the record up
};

struct Geval {
    const char* naam;
    Moment moment;
    int schrijver;  // 0: killed in its commit; 1: holds on; 2: completes meanwhile
};

const char* const gelatenTekst = "It was left as it is, not put back as it was before the operation.";

class Terugzetten : public VBSTest {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        std::filesystem::create_directories(map.file("data/sub"));
        db = map.file("data/sub/kluis.dbso");
        maakDatabase(db, "Voor");
        voor = sorvektest::leesHeelBestand(db);
    }
    void TearDown() override {
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        VBSTest::TearDown();
    }
    // A second copy of this test program that recorded the file and kept its
    // copy, as an operation does before its client runs; killed at stop().
    std::unique_ptr<TweedeKopie> neemOpInKopie(const std::string& pad) {
        ::setenv("SORVEK_MODUS_DB", pad.c_str(), 1);
        ::setenv("SORVEK_MODUS_STAAT", std::getenv("XDG_STATE_HOME"), 1);
        auto kopie = std::make_unique<TweedeKopie>("ModusHerstelKopie.DISABLED_HoldsARecord");
        ::unsetenv("SORVEK_MODUS_DB");
        ::unsetenv("SORVEK_MODUS_STAAT");
        EXPECT_TRUE(kopie->bezig);
        return kopie;
    }
    // The name of the single copy in the records' folder.
    static std::string kopieNaam() {
        for (const std::string& naam : bestandenIn(ModusHerstel::lijstMap()))
            if (naam.size() > 6 && naam.compare(naam.size() - 6, 6, ".kopie") == 0) return naam;
        ADD_FAILURE() << "no copy kept";
        return std::string();
    }

    std::string db, voor;
};

class AnderWerk : public Terugzetten, public ::testing::WithParamInterface<Geval> {};

std::string geefNaam(const ::testing::TestParamInfo<Geval>& geval) { return geval.param.naam; }

}  // namespace

TEST_P(AnderWerk, IsNeverUndoneAndTheCopyIsKeptUntilTheFileIsWhole) {
    const Geval& geval = GetParam();
    std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
    std::unique_ptr<TweedeKopie> kopie;
    if (geval.moment == Moment::naClient) {
        vastlegging = std::make_unique<ModusHerstel::Vastlegging>(db);
        ASSERT_TRUE(vastlegging->isGereed()) << vastlegging->geefReden();
    } else {
        kopie = neemOpInKopie(db);
    }
    // While the operation runs (its database closed), another writer
    // commits its rows; then the third one.
    sh("sqlite3 " + q(db) + " " + q(werk));
    std::unique_ptr<Schrijver> schrijver;
    if (geval.schrijver == 0)
        breekCommitAf(db);
    else
        schrijver = std::make_unique<Schrijver>(map, db, geval.schrijver == 1);

    if (geval.moment == Moment::naClient) {
        EXPECT_TRUE(vastlegging->sluitAf()) << "left as it is: no failure\n" << log.alles();
    } else {
        kopie->stop();
        EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{}) << log.alles();
    }
    const bool gelaten = geval.schrijver != 2;
    EXPECT_FALSE(log.bevat("It was put back")) << log.alles();
    EXPECT_EQ(log.bevat(gelatenTekst), gelaten) << log.alles();
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()).size(), gelaten ? 2u : 0u);
    if (gelaten) {
        EXPECT_TRUE(log.bevat(ModusHerstel::lijstMap() + "/" + kopieNaam())) << log.alles();
        EXPECT_TRUE(log.bevat(geval.schrijver == 0 ? "has the journal of an unfinished change"
                                                   : "another program is using it"))
            << log.alles();
    }

    // The writer completes (or SQLite undoes its change at this opening):
    // every committed row is there, the file sound.
    if (schrijver) schrijver->klaarMaken();
    EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);
    EXPECT_EQ(modusVan(db), 0600u);

    // The next opening finds the file whole: the record and the copy go,
    // and nothing is said again.
    log.wis();
    vastlegging.reset();
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_EQ(log.alles(), "");
    EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);
}

INSTANTIATE_TEST_SUITE_P(
    , AnderWerk,
    ::testing::Values(Geval{"KilledInItsCommitAtTheEnd", Moment::naClient, 0},
                      Geval{"HoldingOnAtTheEnd", Moment::naClient, 1},
                      Geval{"CompletingMeanwhileAtTheEnd", Moment::naClient, 2},
                      Geval{"KilledInItsCommitAtTheNextOpening", Moment::volgendeOpening, 0},
                      Geval{"HoldingOnAtTheNextOpening", Moment::volgendeOpening, 1},
                      Geval{"CompletingMeanwhileAtTheNextOpening", Moment::volgendeOpening, 2}),
    geefNaam);

// The same around a real git commit whose hook is slow: the other writers
// are at work while it runs, and the commit keeps its result.
TEST_F(Terugzetten, AGitCommitWithASlowHookLeavesOtherWritersWorkAlone) {
    vbstest::GitRepo repo(map.path());
    const std::string pad = repo.wc + "/kluis.dbso";
    maakDatabase(pad, "Voor");
    sh("git -C " + q(repo.wc) + " add kluis.dbso && git -C " + q(repo.wc) + " commit -q -m vast");
    sh("sqlite3 " + q(pad) + " 'create table eigen(x)'");
    const std::string hook = repo.wc + "/.git/hooks/pre-commit";
    schrijf(hook, "#!/bin/sh\nsqlite3 " + q(pad) + " \"" + werk + "\"\n(ulimit -c 0; ulimit -f " +
                      "$(( $(stat -c %s " + q(pad) + ") / 512 + 16 )); exec sqlite3 " +
                      q(pad) +
                      " \"with recursive r(i) as (select 1 union all select i + 1 from r where i < "
                      "200) insert into werk select randomblob(3000) from r\") 2>/dev/null\n"
                      "test -s " + q(pad + "-journal") + "\n");
    ::chmod(hook.c_str(), 0700);
    maak(DesktopVBS::git, "/usr/bin/git");

    EXPECT_EQ(vbs->commit(bestand(pad), 1), 0) << log.alles();
    EXPECT_TRUE(log.bevat(gelatenTekst)) << log.alles();
    EXPECT_FALSE(log.bevat("It was put back")) << log.alles();
    EXPECT_EQ(sh("sqlite3 " + q(pad) + " " + q(controle)), gaaf);
    EXPECT_NE(repo.inHead("kluis.dbso").find("eigen"), std::string::npos) << "committed";
    log.wis();
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_EQ(log.alles(), "");
}

// A folder on the file's path that is another folder by now: an empty mount
// point (the working copy's drive away: same device, another folder), a
// link to a folder elsewhere that holds a file of the same name, or a mount
// over the folder itself. Nothing is written there; the record waits (at an
// opening) or the copy goes into the very folder it came from (at the end of
// the operation), and the message says where that is, never that the file
// was put back where it was.
TEST_F(Terugzetten, ACopyGoesOnlyIntoTheFolderItWasTakenFrom) {
    const std::string sub = map.file("data/sub");
    const std::string weg = map.file("data/weg");
    const std::string buiten = map.file("buiten");
    const std::string leeg = map.file("leeg");
    std::filesystem::create_directories(buiten);
    std::filesystem::create_directories(leeg);
    schrijf(buiten + "/kluis.dbso", "van de gebruiker");
    ::chmod((buiten + "/kluis.dbso").c_str(), 0644);
    enum class Anders { legeMap, link, mount };
    const struct {
        const char* naam;
        Moment moment;
        Anders anders;
    } gevallen[] = {
        {"an empty mount point, at the next opening", Moment::volgendeOpening, Anders::legeMap},
        {"a link to a folder elsewhere, at the next opening", Moment::volgendeOpening,
         Anders::link},
        {"a link to a folder elsewhere, at the end", Moment::naClient, Anders::link},
        {"a mount over the folder, at the end", Moment::naClient, Anders::mount},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        if (geval.anders == Anders::mount) {
            // Only where this process may mount (as root); said, not failed.
            if (::mount(leeg.c_str(), sub.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                std::cout << "Left out (" << std::strerror(errno) << "): " << geval.naam << "\n";
                continue;
            }
            ::umount2(sub.c_str(), MNT_DETACH);
        }
        const auto verwissel = [&] {
            if (geval.anders == Anders::mount) {
                ASSERT_EQ(::mount(leeg.c_str(), sub.c_str(), nullptr, MS_BIND, nullptr), 0);
                return;
            }
            ASSERT_EQ(::rename(sub.c_str(), weg.c_str()), 0);
            if (geval.anders == Anders::link)
                ASSERT_EQ(::symlink(buiten.c_str(), sub.c_str()), 0);
            else
                ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
        };
        const auto zetTerug = [&] {
            if (geval.anders == Anders::mount) {
                ASSERT_EQ(::umount2(sub.c_str(), MNT_DETACH), 0);
                return;
            }
            if (geval.anders == Anders::link)
                ::unlink(sub.c_str());
            else
                ::rmdir(sub.c_str());
            ASSERT_EQ(::rename(weg.c_str(), sub.c_str()), 0);
        };
        // The client removed the file before it was stopped.
        if (geval.moment == Moment::naClient) {
            ModusHerstel::Vastlegging vastlegging(db);
            ASSERT_TRUE(vastlegging.isGereed());
            ::unlink(db.c_str());
            verwissel();
            EXPECT_FALSE(vastlegging.sluitAf());
            EXPECT_FALSE(log.bevat("It was put back as it was before the operation."))
                << log.alles();
            if (geval.anders == Anders::mount) {
                EXPECT_EQ(bestandenIn(sub), std::vector<std::string>{});
                EXPECT_TRUE(log.bevat("can no longer be reached by that path")) << log.alles();
            } else {
                EXPECT_TRUE(sorvektest::leesHeelBestand(weg + "/kluis.dbso") == voor)
                    << log.alles();
                EXPECT_TRUE(log.bevat("\"" + weg + "/kluis.dbso\"")) << log.alles();
            }
            zetTerug();
        } else {
            auto kopie = neemOpInKopie(db);
            ::unlink(db.c_str());
            kopie->stop();
            verwissel();
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
            EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()).size(), 2u) << "the record waits";
            if (geval.anders == Anders::legeMap) {
                EXPECT_EQ(bestandenIn(sub), std::vector<std::string>{});
            }
            zetTerug();
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{db});
        }
        EXPECT_EQ(sorvektest::leesHeelBestand(buiten + "/kluis.dbso"), "van de gebruiker");
        EXPECT_EQ(modusVan(buiten + "/kluis.dbso"), 0644u);
        EXPECT_EQ(bestandenIn(buiten), std::vector<std::string>{"kluis.dbso"});
        EXPECT_EQ(bestandenIn(leeg), std::vector<std::string>{});
        EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor);
        EXPECT_EQ(modusVan(db), 0600u);
        EXPECT_EQ(bestandenIn(sub), std::vector<std::string>{"kluis.dbso"});
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        log.wis();
    }
}

// A FIFO in place of the copy, or at the path a record names, holds neither
// the end of an operation nor an opening: what is no regular file is never
// opened in a way that blocks. Where the call does hang, the FIFOs are
// opened for writing to let it go, and the test fails.
TEST_F(Terugzetten, AFifoInPlaceOfTheCopyOrTheFileHoldsNothingUp) {
    const struct {
        const char* naam;
        Moment moment;
        bool kopieIsFifo;  // else the file is
    } gevallen[] = {
        {"the copy, at the end", Moment::naClient, true},
        {"the copy, at the next opening", Moment::volgendeOpening, true},
        {"the file, at the next opening", Moment::volgendeOpening, false},
    };
    // Every FIFO of the test: a call that hangs may hang on one an earlier
    // case left.
    std::vector<std::string> fifos;
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const auto maakFifo = [&](const std::string& pad) {
            ::unlink(pad.c_str());
            ASSERT_EQ(::mkfifo(pad.c_str(), 0600), 0);
            fifos.push_back(pad);
        };
        const auto binnenGrens = [&](const std::function<void()>& stap) {
            auto klaar = std::async(std::launch::async, stap);
            const bool opTijd = klaar.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            EXPECT_TRUE(opTijd) << "held by a FIFO";
            for (const std::string& fifo : fifos) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            klaar.get();
        };
        std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
        std::unique_ptr<TweedeKopie> kopie;
        if (geval.moment == Moment::naClient) {
            vastlegging = std::make_unique<ModusHerstel::Vastlegging>(db);
            ASSERT_TRUE(vastlegging->isGereed());
        } else {
            kopie = neemOpInKopie(db);
        }
        const std::string kopiePad = ModusHerstel::lijstMap() + "/" + kopieNaam();
        if (geval.kopieIsFifo) {
            ::unlink(db.c_str());
            maakFifo(kopiePad);
        } else {
            maakFifo(db);
        }
        if (kopie) kopie->stop();
        binnenGrens([&] {
            if (vastlegging)
                vastlegging->sluitAf();
            else
                ModusHerstel::herstelAchtergelaten();
        });
        vastlegging.reset();
        if (geval.kopieIsFifo) {
            // No copy to put back: the file stays missing, the record goes.
            EXPECT_FALSE(bestaat(db));
        } else {
            EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor) << "the copy in the FIFO's place";
        }
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        ::unlink(db.c_str());
        schrijf(db, voor);
        ::chmod(db.c_str(), 0600);
        log.wis();
    }
}

// A FIFO as the file's journal before the client runs: the copy is made by
// SQLite, which would open it and wait for a writer for ever. No client
// runs, and the reason names it.
TEST_F(Terugzetten, AFifoAsTheJournalKeepsTheClientFromRunning) {
    const std::string journaal = db + "-journal";
    ASSERT_EQ(::mkfifo(journaal.c_str(), 0600), 0);
    std::atomic<bool> klaar{false}, geopend{false};
    std::thread wacht([&] {
        while (!klaar) {
            const int fd = ::open(journaal.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                geopend = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    {
        ModusHerstel::Vastlegging vastlegging(db);
        EXPECT_FALSE(vastlegging.isGereed());
        EXPECT_NE(vastlegging.geefReden().find("\"" + journaal +
                                               "\" beside it is not a regular file of yours (a "
                                               "named pipe)"),
                  std::string::npos)
            << vastlegging.geefReden();
    }
    klaar = true;
    wacht.join();
    EXPECT_FALSE(geopend) << "SQLite opened the FIFO";
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor);
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    ::unlink(journaal.c_str());
}

namespace {

// What another writer left beside the file before the operation: a writer
// killed in its commit (a hot journal beside a file whose header counts
// pages it does not have), or one whose committed rows wait as frames in the
// write-ahead log (ended before any checkpoint). Either way the rows of
// `werk` are committed work.
enum class Achtergelaten { journaal, log };

void laatAchter(const std::string& db, Achtergelaten wat) {
    if (wat == Achtergelaten::journaal) {
        sh("sqlite3 " + q(db) + " " + q(werk));
        breekCommitAf(db);
        return;
    }
    sh("python3 -c " +
       q("import os, sqlite3, sys\n"
         "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
         "c.execute(\"pragma journal_mode=wal\")\n"
         "c.executescript(sys.argv[2])\n"
         "os._exit(0)\n") +
       " " + q(db) + " " + q(werk));
    struct stat log {};
    ASSERT_EQ(::stat((db + "-wal").c_str(), &log), 0) << "no log left";
    ASSERT_GT(log.st_size, 0);
}

const struct {
    const char* naam;
    Achtergelaten wat;
} achtergelaten[] = {{"a killed writer's hot journal", Achtergelaten::journaal},
                     {"committed frames in the write-ahead log", Achtergelaten::log}};

}  // namespace

// The copy is the file's committed work: SQLite rolls back what a writer
// killed in its commit left, and moves the log's frames into the file,
// before the copy is read. Put back where the client removed the file, it
// holds every committed row, whole.
TEST_F(Terugzetten, TheCopyHoldsTheCommittedWork) {
    for (const auto& geval : achtergelaten) {
        SCOPED_TRACE(geval.naam);
        laatAchter(db, geval.wat);
        {
            ModusHerstel::Vastlegging vastlegging(db);
            ASSERT_TRUE(vastlegging.isGereed()) << vastlegging.geefReden();
            // The copy alone, looked at elsewhere.
            const std::string los = map.file("los.db");
            schrijf(los, sorvektest::leesHeelBestand(ModusHerstel::lijstMap() + "/" + kopieNaam()));
            EXPECT_EQ(sh("sqlite3 " + q(los) + " " + q(controle)), gaaf);
            ::unlink(los.c_str());
            // The client removed the file.
            ::unlink(db.c_str());
            EXPECT_FALSE(vastlegging.sluitAf());
        }
        EXPECT_TRUE(log.bevat("It was put back as it was before the operation.")) << log.alles();
        EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);
        EXPECT_EQ(bestandenIn(map.file("data/sub")), std::vector<std::string>{"kluis.dbso"});
        ::unlink(db.c_str());
        maakDatabase(db, "Voor");
        log.wis();
    }
}

// Another program beside the file as the copy is made. One that holds a
// change pending (as a copy of this program keeps its last change) leaves
// committed work in the file: the copy is made of it, without that change,
// and the writer commits afterwards. One that is in its commit holds the
// file to itself: no client runs, and the reason says so.
TEST_F(Terugzetten, AWriterBesideTheFileDecidesWhetherTheClientRuns) {
    const struct {
        const char* naam;
        const char* begin;
        bool gereed;
    } gevallen[] = {
        {"a change pending", "begin immediate", true},
        {"in its commit", "begin exclusive", false},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        sorvektest::SQLiteProces schrijver(db);
        ASSERT_EQ(schrijver.voerUit(geval.begin), "ok");
        ASSERT_EQ(schrijver.voerUit("insert into Voor values('later')"), "ok");
        {
            ModusHerstel::Vastlegging vastlegging(db);
            EXPECT_EQ(vastlegging.isGereed(), geval.gereed) << vastlegging.geefReden();
            if (geval.gereed) {
                const std::string los = map.file("los.db");
                schrijf(los,
                        sorvektest::leesHeelBestand(ModusHerstel::lijstMap() + "/" + kopieNaam()));
                EXPECT_EQ(sh("sqlite3 " + q(los) + " 'pragma integrity_check; select count(*) from Voor'"),
                          "ok\n0\n");
                ::unlink(los.c_str());
                EXPECT_EQ(schrijver.voerUit("commit"), "ok");
            } else {
                EXPECT_NE(vastlegging.geefReden().find(
                              "another program, or another copy of this one, holds a lock on the "
                              "file while it writes it"),
                          std::string::npos)
                    << vastlegging.geefReden();
                EXPECT_EQ(schrijver.voerUit("commit"), "ok");
            }
            EXPECT_TRUE(vastlegging.sluitAf());
        }
        EXPECT_EQ(sh("sqlite3 " + q(db) + " 'pragma integrity_check; select count(*) from Voor'"),
                  "ok\n1\n")
            << "the writer's row is in the file";
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        ::unlink(db.c_str());
        maakDatabase(db, "Voor");
        log.wis();
    }
}

// A revert writes the committed version anew: what a writer left beside the
// file before it (a hot journal, frames in the log) was taken into the file
// first, so SQLite never plays it onto the committed version.
TEST_F(Terugzetten, ARevertLeavesNoJournalOfTheOldFileBesideTheNewOne) {
    vbstest::GitRepo repo(map.path());
    const std::string pad = repo.wc + "/kluis.dbso";
    maak(DesktopVBS::git, "/usr/bin/git");
    for (const auto& geval : achtergelaten) {
        SCOPED_TRACE(geval.naam);
        maakDatabase(pad, geval.wat == Achtergelaten::journaal ? "Voor" : "Vooraf");
        sh("git -C " + q(repo.wc) + " add kluis.dbso && git -C " + q(repo.wc) +
           " commit -q -m vast");
        laatAchter(pad, geval.wat);
        EXPECT_EQ(vbs->revert(bestand(pad), 1), 0) << log.alles();
        EXPECT_EQ(sh("sqlite3 " + q(pad) +
                     " \"pragma integrity_check; select count(*) from sqlite_master where name = "
                     "'werk'\""),
                  "ok\n0\n");
        EXPECT_TRUE(sorvektest::leesHeelBestand(pad) == repo.inHead("kluis.dbso"));
        EXPECT_EQ(repo.status(), "");
        ::unlink(pad.c_str());
        log.wis();
    }
}

// A file with a second name whose other writer was killed in its commit
// under that name: SQLite's journal lies beside the other name, and the
// file holds that writer's committed rows. Whatever its bytes say, it is
// left as it is, the copy kept and said; SQLite completes the change at the
// next opening by that name.
TEST_F(Terugzetten, AFileWithASecondNameIsLeftAsItIs) {
    const std::string tweede = map.file("data/tweede.dbso");
    for (const Moment moment : {Moment::naClient, Moment::volgendeOpening}) {
        SCOPED_TRACE(moment == Moment::naClient ? "at the end" : "at the next opening");
        ASSERT_EQ(::link(db.c_str(), tweede.c_str()), 0);
        std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
        std::unique_ptr<TweedeKopie> kopie;
        if (moment == Moment::naClient) {
            vastlegging = std::make_unique<ModusHerstel::Vastlegging>(db);
            ASSERT_TRUE(vastlegging->isGereed()) << vastlegging->geefReden();
        } else {
            kopie = neemOpInKopie(db);
        }
        sh("sqlite3 " + q(tweede) + " " + q(werk));
        breekCommitAf(tweede);
        if (vastlegging) {
            EXPECT_TRUE(vastlegging->sluitAf()) << log.alles();
        } else {
            kopie->stop();
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
        }
        EXPECT_FALSE(log.bevat("It was put back")) << log.alles();
        EXPECT_TRUE(log.bevat("has more than one name")) << log.alles();
        EXPECT_TRUE(log.bevat(ModusHerstel::lijstMap() + "/" + kopieNaam())) << log.alles();
        EXPECT_EQ(sh("sqlite3 " + q(tweede) + " " + q(controle)), gaaf);
        EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);

        // One name again: the next opening finds it whole, and lets the copy go.
        ASSERT_EQ(::unlink(tweede.c_str()), 0);
        vastlegging.reset();
        EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        ::unlink(db.c_str());
        maakDatabase(db, "Voor");
        log.wis();
    }
}

// The client removed the file while a writer killed in its commit left its
// hot journal beside it: no journal can be applied to a missing file, so
// the copy goes back and the journal is renamed beside it, kept as it was,
// where SQLite never takes it for the copy's.
TEST_F(Terugzetten, AMissingFileGetsItsCopyBackAndItsJournalIsKept) {
    sh("sqlite3 " + q(db) + " " + q(werk));
    for (const Moment moment : {Moment::naClient, Moment::volgendeOpening}) {
        SCOPED_TRACE(moment == Moment::naClient ? "at the end" : "at the next opening");
        std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
        std::unique_ptr<TweedeKopie> kopie;
        if (moment == Moment::naClient) {
            vastlegging = std::make_unique<ModusHerstel::Vastlegging>(db);
            ASSERT_TRUE(vastlegging->isGereed()) << vastlegging->geefReden();
        } else {
            kopie = neemOpInKopie(db);
        }
        const std::string gekopieerd = sorvektest::leesHeelBestand(db);
        breekCommitAf(db);
        const std::string journaal = sorvektest::leesHeelBestand(db + "-journal");
        ::unlink(db.c_str());
        if (vastlegging) {
            EXPECT_FALSE(vastlegging->sluitAf());
        } else {
            kopie->stop();
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{db});
        }
        EXPECT_TRUE(log.bevat("missing. It was put back as it was before the operation."))
            << log.alles();
        EXPECT_TRUE(sorvektest::leesHeelBestand(db) == gekopieerd);
        const std::vector<std::string> naast = bestandenIn(map.file("data/sub"));
        ASSERT_EQ(naast.size(), 2u) << ::testing::PrintToString(naast);
        EXPECT_EQ(naast[0], "kluis.dbso");
        EXPECT_EQ(naast[1].rfind("kluis.dbso-journal.", 0), 0u) << naast[1];
        EXPECT_TRUE(sorvektest::leesHeelBestand(map.file("data/sub/" + naast[1])) == journaal);
        EXPECT_TRUE(log.bevat(naast[1])) << log.alles();
        EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);
        ::unlink(map.file("data/sub/" + naast[1]).c_str());
        log.wis();
    }
}

// Another program made a database at the path after the client removed the
// file (the sqlite3 tool): it is left as it is, and the copy is kept and
// said, also once this program made its tables in that database (as its
// start does when it opens it), until the user removes the copy.
TEST_F(Terugzetten, AnotherDatabaseAtThePathNeverTakesTheCopysPlace) {
    for (const Moment moment : {Moment::naClient, Moment::volgendeOpening}) {
        SCOPED_TRACE(moment == Moment::naClient ? "at the end" : "at the next opening");
        std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
        std::unique_ptr<TweedeKopie> kopie;
        if (moment == Moment::naClient) {
            vastlegging = std::make_unique<ModusHerstel::Vastlegging>(db);
            ASSERT_TRUE(vastlegging->isGereed()) << vastlegging->geefReden();
        } else {
            kopie = neemOpInKopie(db);
        }
        ::unlink(db.c_str());
        sh("sqlite3 " + q(db) + " 'create table ander(x); insert into ander values(7)'");
        if (vastlegging) {
            EXPECT_TRUE(vastlegging->sluitAf()) << "left as it is: no failure\n" << log.alles();
        } else {
            kopie->stop();
            // (The new file loses the permissions the recorded one lacked.)
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{db});
        }
        EXPECT_TRUE(log.bevat("holds a database that is not this program's")) << log.alles();
        const std::string kopiePad = ModusHerstel::lijstMap() + "/" + kopieNaam();
        EXPECT_TRUE(log.bevat(kopiePad)) << log.alles();
        EXPECT_TRUE(sorvektest::leesHeelBestand(kopiePad) == voor);
        EXPECT_EQ(sh("sqlite3 " + q(db) + " 'select x from ander'"), "7\n");

        // That database given this program's tables: still not the copy's.
        vastlegging.reset();
        {
            dbtest::RuweVerbinding bestand(db);
            ASSERT_EQ(bestand.voerUit("create table Accounts(id integer primary key); create table "
                                      "Verzamelingen(id integer primary key); create table "
                                      "LogBoekMeldingen(id integer primary key); create table "
                                      "Informatie(id integer primary key)"),
                      0);
        }
        EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(kopiePad)) << log.alles();

        // The user's choice: the copy removed, the record goes.
        ::unlink(kopiePad.c_str());
        EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        ::unlink(db.c_str());
        maakDatabase(db, "Voor");
        voor = sorvektest::leesHeelBestand(db);
        log.wis();
    }
}
