// The cross-process write marker: the check at the start of a database, with
// another process's marker put there by a second connection and the
// question answered from a script, and the clearing at close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/frame.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "db_app.h"
#include "db_omgeving.h"
#include "gestuurde_kopie.h"
#include "geschreven_vragen.h"
#include "log_capture.h"
#include "proef_basis.h"
#include "tweede_kopie.h"

#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

using dbtest::RuweVerbinding;

namespace {

class SchrijfSlot : public testing::Test {
protected:
    void SetUp() override {
        bestand = map.file("gedeeld.dbso");
        RuweVerbinding(bestand).voerUit("create table t(x)");
        bewaardeConfiguratie()->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(bestand));
        app = std::make_unique<DBAppHouder>();
        (*app)->openGeconfigureerdeDB(wxString());
        ASSERT_TRUE((*app)->isDBOpen());
        venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
        (*app)->zetHoofdVenster(venster, false);
        eigen = static_cast<int32_t>((*app)->geefSchrijfMarkering());
    }
    void TearDown() override {
        app.reset();
        venster->Destroy();
    }
    long long opgeslagen() { return RuweVerbinding(bestand).getal("pragma user_version"); }
    void zetAnder(long long markering) {
        RuweVerbinding(bestand).voerUit("pragma user_version=" + std::to_string(markering));
    }
    ProefDBApp& db() { return **app; }
    // The next start of the file (a question answered Cancel) and its
    // close: the questions it asked.
    std::vector<std::string> volgendeStart() {
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(wxID_CANCEL);
        std::vector<std::string> gesteld;
        if (db().open(false, wxString()) != 0) return {"not opened"};
        db().controleerSchrijfSlot();
        db().sluitDB();
        for (const auto& vraag : vragen.gesteld()) gesteld.push_back(vraag.tekst);
        return gesteld;
    }

    sorvektest::TempDir map;
    std::string bestand;
    std::unique_ptr<DBAppHouder> app;
    wxFrame* venster = nullptr;
    int32_t eigen = 0;
};

const long long linuxMarkering = (64LL << 20) | 300;
const long long windowsMarkering = (8LL << 20) | 4242;

}  // namespace

TEST_F(SchrijfSlot, OwnMarkerIsTheLayersMarker) {
    EXPECT_EQ(static_cast<uint32_t>(eigen), SQLite3Basis::geefEigenSchrijfMarkering());
    const SQLite3SchrijfMarkering gelezen = SQLite3SchrijfMarkering::decodeer(static_cast<uint32_t>(eigen));
    EXPECT_EQ(gelezen.osNaam, "Linux");
    EXPECT_EQ(gelezen.procesId, static_cast<uint32_t>(getpid()));
}

TEST_F(SchrijfSlot, NoMarkerOrTheOwnOneNeedsNoQuestion) {
    sorvektest::GeschrevenVragen vragen;
    EXPECT_EQ(db().startDatabase(), 0);
    EXPECT_EQ(opgeslagen(), eigen);
    db().sluitDB();
    EXPECT_EQ(opgeslagen(), 0) << "the owner clears it at close";

    zetAnder(eigen);  // this very process, left behind by a crash
    ASSERT_EQ(db().open(false, wxString()), 0);
    EXPECT_EQ(db().controleerSchrijfSlot(), 0);
    EXPECT_EQ(db().geefStatus(), SQLite3Basis::statusOk);
    EXPECT_TRUE(vragen.gesteld().empty());
    EXPECT_FALSE(db().heeftOpenTransaktie()) << "the check leaves no transaction behind";
}

TEST_F(SchrijfSlot, AReadOnlyDatabaseIsNeitherCheckedNorMarked) {
    zetAnder(linuxMarkering);
    db().sluitDB();
    ASSERT_EQ(db().open(true, wxString()), 0);
    sorvektest::GeschrevenVragen vragen;
    EXPECT_EQ(db().controleerSchrijfSlot(), 0);
    EXPECT_TRUE(vragen.gesteld().empty());
    db().sluitDB();
    EXPECT_EQ(opgeslagen(), linuxMarkering);
}

TEST_F(SchrijfSlot, TheQuestionNamesTheOtherProcess) {
    zetAnder(windowsMarkering);
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_CANCEL);
    EXPECT_EQ(db().controleerSchrijfSlot(), 2);
    ASSERT_EQ(vragen.gesteld().size(), 1u);
    const auto& vraag = vragen.gesteld()[0];
    EXPECT_EQ(vraag.ouder, venster);
    EXPECT_EQ(vraag.titel, "The database file is already opened in read-write mode.");
    EXPECT_EQ(vraag.stijl, wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION | wxCENTRE);
    EXPECT_EQ(vraag.tekst, "Database \"" + bestand +
                               "\" is already opened in read-write mode on another computer running Microsoft "
                               "Windows NT with process ID 4242 .\nThis could lead to temporary lock-ups for you or "
                               "the other process.\n\nWhat would you like to do?");
}

namespace {

// A child of this test program that waits until it is killed: a process of
// this very program under a known id.
class WachtendKind {
public:
    WachtendKind() : pid(fork()) {
        if (pid == 0) {
            for (;;) pause();
        }
    }
    ~WachtendKind() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const pid_t pid;
};

// The id of a process that has ended.
pid_t beeindigdProces() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

// Runs only in the copy of this program that the next test starts: has the
// file SORVEK_KIND_DB open for writing as the program does (its marker in
// it), and waits to be killed.
TEST(SchrijfSlotKopie, DISABLED_HoudtOpen) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    dbtest::houdOpenTotKill();
}

// After a crash the marker names a process that no longer runs here, or
// runs anything but a copy of this program with the file open: no other
// holds the file's in-use lock, and the question says so, and keeps its
// choices. A copy that has the file open holds that lock, whatever
// executable it was started from (here a byte-identical copy at another
// path), and is never called a leftover. The first line says what is
// known: the copy on this computer, the process a marker of this system
// names, or another system's computer (was: "another computer" for all).
TEST_F(SchrijfSlot, AMarkerLeftByACrashIsCalledSo) {
    const std::string verlaten =
        "No copy of this program on this computer has the database open for writing: the database "
        "was probably not closed properly last time (for instance after a crash).\nIf no other "
        "computer uses it, you may safely continue in read-write mode.\n";
    WachtendKind levend;
    setenv("SORVEK_KIND_DB", bestand.c_str(), 1);
    TweedeKopie kopie("SchrijfSlotKopie.DISABLED_HoudtOpen", TweedeKopie::Soort::kopie);
    unsetenv("SORVEK_KIND_DB");
    ASSERT_TRUE(kopie.bezig);
    const long long kopieMarkering = opgeslagen();
    ASSERT_EQ(kopieMarkering & 0xFFFFF, kopie.pid);
    struct Geval {
        const char* naam;
        long long markering;
        bool verlatenGenoemd;
        const char* eersteRegel;  // up to the process id
    };
    const long long linux = 64LL << 20;
    const std::string database = "Database \"" + bestand + "\" ";
    const std::string kopieHier =
        database +
        "is already opened in read-write mode by a copy of this program on "
        "this computer with process ID ";
    const std::string gemarkeerd =
        database + "carries the write marker of a process running Linux with process ID ";
    const std::string anderSysteem =
        database +
        "is already opened in read-write mode on another computer running Microsoft Windows NT "
        "with process ID ";
    const Geval gevallen[] = {
        {"liveCopyFromACopiedExecutable", kopieMarkering, false, kopieHier.c_str()},
        {"ended", linux | beeindigdProces(), true, gemarkeerd.c_str()},
        {"anotherProgram", linux | getppid(), true, gemarkeerd.c_str()},
        {"thisProgramWithoutTheFile", linux | levend.pid, true, gemarkeerd.c_str()},
        {"anotherSystem", windowsMarkering, false, anderSysteem.c_str()},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        if (std::string(geval.naam) != "liveCopyFromACopiedExecutable") kopie.stop();
        zetAnder(geval.markering);
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(wxID_CANCEL);
        EXPECT_EQ(db().controleerSchrijfSlot(), 2);
        ASSERT_EQ(vragen.gesteld().size(), 1u);
        const std::string& tekst = vragen.gesteld()[0].tekst;
        EXPECT_EQ(tekst.find("process.\n" + verlaten + "\nWhat would you like to do?") != std::string::npos,
                  geval.verlatenGenoemd)
            << tekst;
        EXPECT_EQ(tekst.find("you may safely continue") != std::string::npos, geval.verlatenGenoemd)
            << tekst;
        EXPECT_EQ(tekst.substr(0, tekst.find('\n')),
                  geval.eersteRegel + std::to_string(geval.markering & 0xFFFFF) + " .");
        EXPECT_EQ(vragen.gesteld()[0].titel, "The database file is already opened in read-write mode.");
    }
}

// The cleared marker belongs to the last commit: when that commit fails (a
// deferred constraint here) the database stays open and in use, and a later
// successful commit must not store 0 under a process that still writes.
TEST_F(SchrijfSlot, AFailedCloseKeepsTheMarker) {
    ASSERT_EQ(db().startDatabase(), 0);
    ASSERT_EQ(db().executeUpdate("create table ouder(id integer primary key);"
                                 "create table kind(o references ouder(id) deferrable initially deferred)"),
              0);
    ASSERT_EQ(db().commitTransaktie(), 0);
    ASSERT_EQ(db().executeUpdate("pragma foreign_keys=on"), 0);
    ASSERT_EQ(db().startTransaktie(), 0);
    ASSERT_EQ(db().executeUpdate("insert into kind values(5)"), 0);
    {
        sorvektest::LogCapture log;
        db().sluitDB();
        EXPECT_TRUE(db().isDBOpen());
        EXPECT_TRUE(log.bevat("stays open, because its last change could not be committed")) << log.alles();
    }
    EXPECT_EQ(db().geefUserVersion(), eigen) << "seen inside the pending change";
    ASSERT_EQ(db().executeUpdate("insert into ouder values(5)"), 0);
    ASSERT_EQ(db().commitTransaktie(), 0);
    EXPECT_EQ(opgeslagen(), eigen);
    db().sluitDB();
    EXPECT_FALSE(db().isDBOpen());
    EXPECT_EQ(opgeslagen(), 0);
}

TEST_F(SchrijfSlot, TheThreeAnswers) {
    struct Geval {
        int antwoord;
        int resultaat;
        bool alleenLezenNa;
        long long markeringNa;     // while still open
        long long markeringGesloten;  // after this process closed it
    };
    const Geval gevallen[] = {
        {wxID_YES, 1, true, linuxMarkering, linuxMarkering},
        {wxID_NO, 1, false, -1, 0},
        {wxID_CANCEL, 2, false, linuxMarkering, linuxMarkering},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.antwoord);
        if (!db().isDBOpen()) {
            ASSERT_EQ(db().open(false, wxString()), 0);
        }
        zetAnder(linuxMarkering);
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(geval.antwoord);
        EXPECT_EQ(db().controleerSchrijfSlot(), geval.resultaat);
        EXPECT_TRUE(db().isDBOpen());
        EXPECT_EQ(db().isAlleenLezen(), geval.alleenLezenNa);
        EXPECT_EQ(opgeslagen(), geval.markeringNa == -1 ? eigen : geval.markeringNa);
        if (geval.antwoord == wxID_NO) {
            EXPECT_EQ(db().geefStatus(), SQLite3Basis::statusOk);
        }
        db().sluitDB();
        EXPECT_EQ(opgeslagen(), geval.markeringGesloten);
    }
}

// A marker that another process wrote meanwhile ("continue"), of another
// system, or a value that is no marker, stays at the close. A marker of this
// system stays while another copy still writes the file (it holds the
// writer's lock, taken by its start); when this copy is the last writer to
// close, that marker names no copy that still writes the file, and it is
// cleared (it stayed, and the next opening asked as after a crash); so too
// when the other copy closes after this one.
TEST_F(SchrijfSlot, AtCloseTheLastWriterClearsOnlyThisSystemsMarkers) {
    db().sluitDB();
    const long long verlaten = (64LL << 20) | beeindigdProces();
    struct Geval {
        const char* naam;
        long long markering;
        bool andereSchrijver;
        long long na;
    };
    const Geval gevallen[] = {
        {"anotherSystem", windowsMarkering, false, windowsMarkering},
        {"noMarker", 5, false, 5},
        {"thisSystemNoWriterLeft", verlaten, false, 0},
        {"thisSystemAnotherWriter", verlaten, true, verlaten},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        zetAnder(0);
        // The other writer opens the file as the program does.
        std::unique_ptr<GestuurdeKopie> schrijver;
        if (geval.andereSchrijver) {
            schrijver = std::make_unique<GestuurdeKopie>(bestand, 200);
            ASSERT_TRUE(schrijver->isBezig());
            schrijver->stuur("open");
            ASSERT_EQ(schrijver->lees(), "open 0");
            zetAnder(0);
        }
        sorvektest::GeschrevenVragen vragen;
        if (geval.andereSchrijver) vragen.antwoord(wxID_NO);
        ASSERT_EQ(db().open(false, wxString()), 0);
        ASSERT_NE(db().startDatabase(), 2);
        // With another writer: asked, and gone on read-write.
        EXPECT_EQ(vragen.gesteld().size(), geval.andereSchrijver ? 1u : 0u);
        zetAnder(geval.markering);
        db().sluitDB();
        EXPECT_EQ(opgeslagen(), geval.na);
        if (!schrijver) continue;
        // Then the other writer quits, the last one: the marker of this
        // system names no copy that still writes the file.
        schrijver->stuur("sluit");
        EXPECT_EQ(schrijver->lees(), "gesloten");
        EXPECT_EQ(opgeslagen(), 0);
    }
}

TEST_F(SchrijfSlot, ThePendingChangeIsCommittedWithTheClearedMarker) {
    ASSERT_EQ(db().startDatabase(), 0);
    db().startTransaktie();
    db().executeUpdate("insert into t values(1)");
    db().sluitDB();
    RuweVerbinding controle(bestand);
    EXPECT_EQ(controle.getal("select count(*) from t"), 1);
    EXPECT_EQ(controle.getal("pragma user_version"), 0);
}

// Opening on a full disk (a child's file-size limit smaller than the
// journal): the marker cannot be written. SQLite's error is said once, with
// what was not written and the system's reason, and the database is used
// without the marker (was: "cannot commit - no transaction is active" and
// "cannot rollback - no transaction is active" followed the real error, and
// nothing said what was missing).
TEST_F(SchrijfSlot, AMarkerThatCannotBeWrittenIsSaidOnce) {
    struct Geval {
        const char* naam;
        long long anderMarkering;  // 0: none; else a question answered "continue"
        int resultaat;
    };
    const Geval gevallen[] = {{"free", 0, 0}, {"takenOver", linuxMarkering, 1}};
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        db().sluitDB();
        zetAnder(geval.anderMarkering);
        int buis[2];
        ASSERT_EQ(pipe(buis), 0);
        const pid_t kind = fork();
        if (kind == 0) {
            close(buis[0]);
            signal(SIGXFSZ, SIG_IGN);
            sorvektest::GeschrevenVragen vragen;
            vragen.antwoord(wxID_NO);
            sorvektest::LogCapture log;
            const rlimit grens{1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &grens);
            std::string verslag = "?";
            if (db().open(false, wxString()) == 0)
                verslag = std::to_string(db().controleerSchrijfSlot()) +
                          (db().isDBOpen() ? "" : " closed");
            verslag += "\n";
            for (const std::string& fout : log.fouten()) verslag += fout + "\n";
            (void)!write(buis[1], verslag.data(), verslag.size());
            _exit(0);
        }
        close(buis[1]);
        std::string gelezen;
        char blok[4096];
        for (ssize_t n; (n = read(buis[0], blok, sizeof blok)) > 0;)
            gelezen.append(blok, size_t(n));
        close(buis[0]);
        waitpid(kind, nullptr, 0);
        const std::string resultaat = gelezen.substr(0, gelezen.find('\n'));
        EXPECT_EQ(resultaat, std::to_string(geval.resultaat)) << gelezen;
        EXPECT_EQ(gelezen.find("no transaction is active"), std::string::npos) << gelezen;
        EXPECT_EQ(gelezen.find("SQLite3 error"), std::string::npos) << "said apart\n" << gelezen;
        const std::string melding = "The write marker could not be written into the database: ";
        const size_t plaats = gelezen.find(melding);
        ASSERT_NE(plaats, std::string::npos) << gelezen;
        EXPECT_EQ(gelezen.find(melding, plaats + 1), std::string::npos) << "said twice\n"
                                                                        << gelezen;
        EXPECT_NE(gelezen.find("disk", plaats), std::string::npos) << gelezen;
        EXPECT_NE(gelezen.find("System reason: File too large", plaats), std::string::npos)
            << gelezen;
        // The in-use lock is held: copies on this computer see the file open.
        EXPECT_EQ(gelezen.find("will not see"), std::string::npos) << gelezen;
        EXPECT_EQ(opgeslagen(), geval.anderMarkering);
        ASSERT_EQ(db().open(false, wxString()), 0);
    }
}

// A copy of this program that has the file open holds its in-use lock, and
// every read-write opening asks for it, whatever the field holds. A copy B
// that goes on beside a live copy A and then closes does not clear the
// field: it gives A's marker back, so that C is asked and told A's process
// id. A field that names no live process (0, left by a copy that cleared it)
// names no process id. The same for A started from the same executable, a
// hard link or a byte copy of it, stopped or running, and for the file
// opened here by its path, a hard link or a symlink (was: B's close wrote 0,
// and C opened read-write unasked while A had the file open).
TEST_F(SchrijfSlot, ALiveCopyIsAskedForAtEveryOpening) {
    db().sluitDB();
    const std::string hardeLink = map.file("harde-link.dbso");
    const std::string symLink = map.file("sym-link.dbso");
    ASSERT_EQ(link(bestand.c_str(), hardeLink.c_str()), 0);
    ASSERT_EQ(symlink(bestand.c_str(), symLink.c_str()), 0);
    const std::string database =
        "\" is already opened in read-write mode by a copy of this "
        "program on this computer";
    // One question, answered; its first line after the database's name.
    auto gevraagd = [&](int antwoord, int resultaat, const std::string& pad) {
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(antwoord);
        EXPECT_EQ(db().open(false, wxString()), 0);
        EXPECT_EQ(db().controleerSchrijfSlot(), resultaat);
        if (vragen.gesteld().size() != 1u)
            return std::string("asked ") + std::to_string(vragen.gesteld().size());
        const std::string& tekst = vragen.gesteld()[0].tekst;
        const std::string begin = "Database \"" + pad;
        if (tekst.rfind(begin, 0) != 0) return tekst;
        return tekst.substr(begin.size(), tekst.find('\n') - begin.size());
    };
    const TweedeKopie::Soort soorten[] = {TweedeKopie::Soort::zelfde, TweedeKopie::Soort::link,
                                          TweedeKopie::Soort::kopie};
    for (const TweedeKopie::Soort soort : soorten) {
        zetAnder(0);
        // A opens the file as the program does: its start takes the locks.
        auto a = std::make_unique<GestuurdeKopie>(bestand, 200, soort);
        ASSERT_TRUE(a->isBezig());
        a->stuur("open");
        ASSERT_EQ(a->lees(), "open 0");
        const long long markeringA = opgeslagen();
        ASSERT_EQ(markeringA & 0xFFFFF, a->pid());
        const std::string metA = database + " with process ID " + std::to_string(a->pid()) + " .";
        for (const bool gestopt : {false, true}) {
            if (gestopt) {
                ASSERT_EQ(kill(a->pid(), SIGSTOP), 0);
            }
            for (const std::string& pad : {bestand, hardeLink, symLink}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(soort)) +
                             (gestopt ? " stopped " : " ") + pad);
                db().zetDBPad(wxFileName(wxString::FromUTF8(pad)));
                // B goes on read-write, then closes.
                EXPECT_EQ(gevraagd(wxID_NO, 1, pad), metA);
                EXPECT_EQ(opgeslagen(), eigen);
                db().sluitDB();
                EXPECT_EQ(opgeslagen(), markeringA) << "A's marker given back";
                // C is asked.
                EXPECT_EQ(gevraagd(wxID_CANCEL, 2, pad), metA);
                db().sluitDB();
                // A field that names no process that runs.
                for (const long long veld :
                     {0LL, static_cast<long long>(eigen), (64LL << 20) | beeindigdProces()}) {
                    SCOPED_TRACE(veld);
                    zetAnder(veld);
                    EXPECT_EQ(gevraagd(wxID_CANCEL, 2, pad), database + ".");
                    db().sluitDB();
                    EXPECT_EQ(opgeslagen(), veld);
                }
                // With the own marker in the field (no marker taken over) a
                // close leaves it: marker 0 would call the file free.
                zetAnder(0);
                EXPECT_EQ(gevraagd(wxID_NO, 1, pad), database + ".");
                db().sluitDB();
                EXPECT_EQ(opgeslagen(), eigen);
                zetAnder(markeringA);
            }
        }
        a.reset();  // killed
        // Once A is gone, the next copy finds the file free and clears its
        // marker at close.
        zetAnder(0);
        db().zetDBPad(wxFileName(wxString::FromUTF8(bestand)));
        EXPECT_EQ(volgendeStart(), std::vector<std::string>{});
        EXPECT_EQ(opgeslagen(), 0);
    }
}

// A value that this program never writes as its marker (another program's
// user_version, a system part the toolkit does not know, process id 0 with
// any system) names no process and no computer: the question says so, as
// the backup says it of its target (was: "already opened in read-write mode
// on another computer running Unknown operating system with process ID
// ...", and for process id 0 "another computer running AIX with process ID
// 0" or "a process running Linux with process ID 0").
TEST_F(SchrijfSlot, AValueThatIsNoMarkerIsCalledSo) {
    const long long waarden[] = {1, 5, 1000, -1, 2147483647, (4LL << 20) + 7,
                                 // process id 0: AIX, Linux, Windows NT, Mac OS X, Solaris
                                 -2147483648LL, 67108864, 8LL << 20, 2LL << 20, 1024LL << 20};
    for (const long long waarde : waarden) {
        SCOPED_TRACE(waarde);
        zetAnder(waarde);
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(wxID_CANCEL);
        EXPECT_EQ(db().controleerSchrijfSlot(), 2);
        ASSERT_EQ(vragen.gesteld().size(), 1u);
        EXPECT_EQ(vragen.gesteld()[0].tekst,
                  "Database \"" + bestand + "\" holds the value " + std::to_string(waarde) +
                      " where this program keeps its write marker. That is no write marker of "
                      "this program; whether another program uses the file cannot be told.\nNo "
                      "copy of this program on this computer has the database open for "
                      "writing.\n\nWhat would you like to do?");
        EXPECT_EQ(opgeslagen(), waarde);
    }
}

// Runs only in the copies that the next tests start: takes its steps as told.
TEST(SchrijfSlotKopie, DISABLED_VolgtStappen) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    GestuurdeKopie::volg();
}

namespace {

// The question a copy is asked after a crash: no copy has the file open.
bool alsNaCrash(const std::string& vraag) {
    return vraag.find("probably not closed properly") != std::string::npos;
}

}  // namespace

// Copies that all close normally, or leave without opening read-write,
// leave the field at 0: the last one to close clears it, whatever marker
// the others left in it; the next opening asks nothing. A copy that was
// killed leaves its marker, and a copy that then leaves without opening
// read-write keeps it, so the next opening asks as after a crash (was:
// B's close beside A's pending change could not write, three copies left
// B's given-back marker, and A closing while B asked left A's, so every
// next opening asked as after a crash). On the way the field is checked
// after the steps that write it: a copy that closes while another still
// writes the file leaves a marker of a copy, never 0, and a copy that goes
// on beside another writes its own (beside a pending change it cannot).
TEST_F(SchrijfSlot, CopiesThatAllCloseLeaveNoMarker) {
    db().sluitDB();
    struct Geval {
        const char* naam;
        // "<copy> <step>", and " =<copy>" or " =0" for the field after it:
        // that copy's marker, or none.
        std::vector<std::string> stappen;
        char gedood;  // the killed copy, or 0
    };
    const Geval gevallen[] = {
        {"twoCopiesTheFirstChangesThenTheSecondQuits",
         {"A open =A", "B open?", "B nee =B", "A wijzig", "B sluit =B", "A sluit =0"},
         0},
        {"twoCopiesTheFirstQuitsFirst",
         {"A open =A", "B open?", "B nee =B", "A sluit =B", "B sluit =0"},
         0},
        {"theSecondGoesOnBesideAPendingChange",
         {"A open =A", "A wijzig", "B open?", "B nee =A", "A sluit =A", "B sluit =0"},
         0},
        {"threeCopies",
         {"A open =A", "B open?", "B nee =B", "C open?", "C nee =C", "B sluit =C", "C sluit =B",
          "A sluit =0"},
         0},
        {"theFirstQuitsWhileTheSecondAsksCancel",
         {"A open =A", "B open?", "A sluit =0", "B annuleer =0"},
         0},
        {"theFirstQuitsWhileTheSecondAsksReadOnly",
         {"A open =A", "B open?", "A sluit =0", "B ja =0", "B sluit =0"},
         0},
        {"aCrash", {"A open =A", "A dood =A"}, 'A'},
        {"aCrashThenACopyThatCancels", {"A open", "A dood", "B open?", "B annuleer =A"}, 'A'},
        {"aCrashThenACopyThatReadsOnly",
         {"A open", "A dood", "B open?", "B ja =A", "B sluit =A"},
         'A'},
    };
    // The copies go on from one case to the next (each case closes them all
    // again); a killed one is started anew. Each one's marker.
    std::map<char, std::unique_ptr<GestuurdeKopie>> kopieen;
    std::map<char, long long> markering;
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        zetAnder(0);
        long long gedoodMarkering = -1;
        for (const std::string& stap : geval.stappen) {
            SCOPED_TRACE(stap);
            const char naam = stap[0];
            const size_t veldNa = stap.find(" =");
            const std::string wat =
                stap.substr(2, veldNa == std::string::npos ? std::string::npos : veldNa - 2);
            auto& kopie = kopieen[naam];
            if (!kopie) {
                kopie = std::make_unique<GestuurdeKopie>(bestand, 200);
                ASSERT_TRUE(kopie->isBezig());
                markering[naam] = (64LL << 20) | kopie->pid();
            }
            if (wat == "dood") {
                gedoodMarkering = markering[naam];
                kopie.reset();  // killed
            } else {
                const std::string opdracht = wat == "open?" ? "open" : wat;
                kopie->stuur(opdracht);
                const std::string antwoord = kopie->lees();
                if (wat == "open?") {
                    EXPECT_EQ(antwoord.rfind("vraag ", 0), 0u) << antwoord;
                    EXPECT_EQ(alsNaCrash(antwoord), geval.gedood != 0) << antwoord;
                } else {
                    const std::map<std::string, std::string> verwacht = {
                        {"open", "open 0"},
                        {"nee", "open 0"},
                        {"ja", "open 0 alleen-lezen"},
                        {"annuleer", "open 2 gesloten"},
                        {"wijzig", "gewijzigd 0"},
                        {"sluit", "gesloten"}};
                    EXPECT_EQ(antwoord, verwacht.at(wat));
                }
                if (wat == "nee") {
                    // Beside a pending change the marker cannot be written;
                    // this copy holds the in-use lock all the same.
                    kopie->stuur("fouten");
                    EXPECT_EQ(kopie->lees().find("will not see"), std::string::npos);
                }
            }
            if (veldNa == std::string::npos) continue;
            const char wie = stap[veldNa + 2];
            EXPECT_EQ(opgeslagen(), wie == '0' ? 0 : markering.at(wie)) << "the field";
        }
        EXPECT_EQ(opgeslagen(), geval.gedood != 0 ? gedoodMarkering : 0);
        const std::vector<std::string> gesteld = volgendeStart();
        EXPECT_EQ(gesteld.size(), geval.gedood != 0 ? 1u : 0u);
        for (const std::string& vraag : gesteld) EXPECT_TRUE(alsNaCrash(vraag)) << vraag;
    }
}

// Copies started at the same moment, each closing as soon as its start is
// done while the others still start: every copy that goes on read-write is
// asked about the others that have the file open, none as after a crash,
// and once all have closed the field is 0 (it was not in 13 of 20 rounds
// of 4 copies and 7 of 8 of 8). Some copies give up or open read-only.
TEST_F(SchrijfSlot, CopiesStartedAndClosedAtOnceLeaveNoMarker) {
    db().sluitDB();
    std::vector<std::unique_ptr<GestuurdeKopie>> kopieen;
    for (int i = 0; i < 8; ++i) {
        kopieen.push_back(std::make_unique<GestuurdeKopie>(bestand, 30000));
        ASSERT_TRUE(kopieen.back()->isBezig());
    }
    for (int ronde = 0; ronde < 12; ++ronde) {
        SCOPED_TRACE(ronde);
        const size_t aantal = ronde % 2 == 0 ? 4 : 8;
        for (size_t i = 0; i < aantal; ++i) kopieen[i]->stuur("open");
        for (size_t i = 0; i < aantal; ++i) {
            std::string antwoord = kopieen[i]->lees();
            if (antwoord.rfind("vraag ", 0) == 0) {
                EXPECT_FALSE(alsNaCrash(antwoord)) << antwoord;
                kopieen[i]->stuur(i % 4 == 3 ? "annuleer" : i % 4 == 2 ? "ja" : "nee");
                antwoord = kopieen[i]->lees();
            }
            EXPECT_EQ(antwoord.rfind("open ", 0), 0u) << i << ": " << antwoord;
            kopieen[i]->stuur("sluit");
        }
        for (size_t i = 0; i < aantal; ++i) EXPECT_EQ(kopieen[i]->lees(), "gesloten") << i;
        EXPECT_EQ(opgeslagen(), 0);
    }
    kopieen.clear();
    EXPECT_EQ(volgendeStart(), std::vector<std::string>{});
    EXPECT_EQ(opgeslagen(), 0);
}
