// The database file around a version-control client, when the program that
// started it is killed: a second copy of this test program runs an update
// whose client is held (a git smudge filter, after git removed the file; an
// svn client before it writes), and the copy gets SIGKILL. The next opening
// ends the client that outlived it, puts the file back whole and private,
// and never gives a file more permissions than its record allows. The test
// process keeps a umask of 022, as a desktop session does.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/fileconf.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "desktop/h/desktopVBS.h"
#include "desktop/platform/achtervoegsel.h"
#include "desktop/platform/modusHerstel.h"
#include "tweede_kopie.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"

using vbstest::bestandenIn;
using vbstest::maakDatabase;
using vbstest::modusVan;
using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

// Whether a process of the group runs (a zombie does not: here nobody reaps
// the orphans of a killed copy).
bool groepLeeft(pid_t groep) {
    DIR* proc = ::opendir("/proc");
    bool leeft = false;
    while (const dirent* item = proc ? ::readdir(proc) : nullptr) {
        std::ifstream stat(std::string("/proc/") + item->d_name + "/stat");
        std::string regel;
        if (!std::getline(stat, regel)) continue;
        const size_t haak = regel.rfind(')');
        if (haak == std::string::npos) continue;
        char toestand = 0;
        long ouder = 0, pgrp = 0;
        if (std::sscanf(regel.c_str() + haak + 1, " %c %ld %ld", &toestand, &ouder, &pgrp) == 3 &&
            pgrp == groep && toestand != 'Z')
            leeft = true;
    }
    if (proc) ::closedir(proc);
    return leeft;
}

bool wachtTot(const std::function<bool()>& klaar) {
    for (int i = 0; i < 6000; ++i) {
        if (klaar()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A record's name as a process gives it, new at each call: a record is said
// once in a process, and a test that runs again (--gtest_repeat) writes a
// new record, as a new operation would.
std::string nieuweNaam() { return "4242-" + Achtervoegsel::maak(); }

// A record in the state folder as a killed process leaves it: "<mode>
// <device> <folder's device> <folder's inode>\n<path>", and, when given, the
// copy of the file beside it.
void schrijfVermelding(const std::string& naam, unsigned modus, const std::string& pad,
                       dev_t apparaat, const std::string* kopie = nullptr) {
    const std::string lijst = ModusHerstel::lijstMap();
    std::filesystem::create_directories(lijst);
    ::chmod(lijst.c_str(), 0700);
    struct stat map {};
    EXPECT_EQ(::stat(pad.substr(0, pad.rfind('/')).c_str(), &map), 0);
    char kop[128];
    std::snprintf(kop, sizeof kop, "%04o %llu %llu %llu\n", modus,
                  static_cast<unsigned long long>(apparaat),
                  static_cast<unsigned long long>(map.st_dev),
                  static_cast<unsigned long long>(map.st_ino));
    schrijf(lijst + "/" + naam, kop + pad);
    if (kopie) schrijf(lijst + "/" + naam + ".kopie", *kopie);
}

}  // namespace

// The body of the second copy: an update of the file named by
// SORVEK_MODUS_DB with the client SORVEK_MODUS_CLIENT of kind
// SORVEK_MODUS_SOORT, with the parent's state folder, whose client is held
// until the copy is killed.
TEST(ModusHerstelKopie, DISABLED_UpdateHeldByItsClient) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP();
    ::setenv("XDG_STATE_HOME", std::getenv("SORVEK_MODUS_STAAT"), 1);
    ::umask(022);
    sorvektest::TempDir map("sorvek-modus-kopie");
    wxFileConfig configuratie(wxEmptyString, wxEmptyString, map.file("vbs.conf"), wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
    const long soort = std::atol(std::getenv("SORVEK_MODUS_SOORT"));
    configuratie.Write("/Configuratie/VBS/VBSSoort", soort);
    configuratie.Write(
        soort == DesktopVBS::svn ? "/Configuratie/VBS/VBS_SVNPad" : "/Configuratie/VBS/VBS_GitPad",
        wxString::FromUTF8(std::getenv("SORVEK_MODUS_CLIENT")));
    DesktopVBS vbs(nullptr, &configuratie, nullptr, 0, 1);
    vbs.update(wxFileName(wxString::FromUTF8(std::getenv("SORVEK_MODUS_DB"))), 1);
    for (;;) pause();
}

namespace {

// How the client of the killed copy is held.
struct Houvast {
    const char* naam;
    int soort;
};

// A working copy whose database (0600, made by the program) is one version
// behind its repository, and the program's application object for the
// openings. The client's hold writes its process group to "groep", says
// the copy is busy (as TweedeKopie::meldKlaar does) and waits for the
// fifo "los"; svn then makes a change of the file's own, so that the update
// would leave a conflict and its copies beside the file.
class AfgebrokenUpdate : public venstertest::VensterTest,
                         public ::testing::WithParamInterface<Houvast> {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        vorigeUmask = ::umask(022);
        vbstest::zetGitIdentiteit();
        ASSERT_EQ(::mkfifo(pad("los").c_str(), 0600), 0);
        const std::string houd =
            "cut -d' ' -f5 /proc/$$/stat > " + q(pad("groep")) +
            "\nprintf '%s' \"${HOME%/*}\" > \"$SORVEK_KIND_KLAAR\"\nread regel < " + q(pad("los")) +
            "\n";
        if (GetParam().soort == DesktopVBS::git) {
            vbstest::GitRepo repo(map.path());
            maakEnSluit();
            repo.eenVersieAchter("kluis.dbso");
            // git removes the file before it runs the filter, and writes
            // the new one after; the filter holds only in the update's
            // checkout.
            schrijf(pad("filter"), "#!/bin/sh\ncase \"$GIT_REFLOG_ACTION\" in pull*)\n" + houd +
                                       ";;\nesac\nexec cat\n");
            ::chmod(pad("filter").c_str(), 0700);
            repo.zetSmudgeFilter("kluis.dbso", pad("filter"));
            client = "/usr/bin/git";
        } else {
            vbstest::SvnRepo repo(map.path());
            maakEnSluit();
            repo.eenVersieAchter("kluis.dbso");
            client = pad("svn");
            schrijf(client, "#!/bin/sh\nif [ \"$1\" = update ]; then\n" + houd + "printf x >> " +
                                q(pad(db)) + "\nfi\nexec /usr/bin/svn \"$@\"\n");
            ::chmod(client.c_str(), 0700);
        }
        voor = sorvektest::leesHeelBestand(pad(db));
    }
    void TearDown() override {
        laatLos();  // a client still held after a failure ends its way
        ::umask(vorigeUmask);
        VensterTest::TearDown();
    }
    // Lets a held client go on: its hold reads the fifo's end.
    void laatLos() {
        const int schrijver = ::open(pad("los").c_str(), O_WRONLY | O_NONBLOCK);
        if (schrijver >= 0) ::close(schrijver);
    }
    void maakEnSluit() {
        bouwApp();
        openBestand(db);
        app->sluitDB();
        maakDatabase(pad(db), "Voor");
        ASSERT_EQ(modusVan(pad(db)), 0600u);
    }

    const std::string db = "wc/kluis.dbso";
    std::string client, voor;
    mode_t vorigeUmask = 022;
};

std::string geefNaam(const ::testing::TestParamInfo<Houvast>& geval) { return geval.param.naam; }

}  // namespace

TEST_P(AfgebrokenUpdate, TheNextOpeningEndsTheClientAndTheFileIsWholeAndPrivate) {
    ::setenv("SORVEK_MODUS_DB", pad(db).c_str(), 1);
    ::setenv("SORVEK_MODUS_STAAT", std::getenv("XDG_STATE_HOME"), 1);
    ::setenv("SORVEK_MODUS_SOORT", std::to_string(GetParam().soort).c_str(), 1);
    ::setenv("SORVEK_MODUS_CLIENT", client.c_str(), 1);
    TweedeKopie kopie("ModusHerstelKopie.DISABLED_UpdateHeldByItsClient");
    for (const char* naam :
         {"SORVEK_MODUS_DB", "SORVEK_MODUS_STAAT", "SORVEK_MODUS_SOORT", "SORVEK_MODUS_CLIENT"})
        ::unsetenv(naam);
    ASSERT_TRUE(kopie.bezig) << "the client was not held";
    const pid_t groep = static_cast<pid_t>(std::stol(sorvektest::leesHeelBestand(pad("groep"))));
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{})
        << "a live operation's record is left alone";

    kopie.stop();
    log.wis();
    // The restart's opening.
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad(db)), false, wxEmptyString), 0) << log.alles();
    app->sluitDB();
    EXPECT_FALSE(groepLeeft(groep)) << "the client outlived the opening";
    EXPECT_TRUE(log.bevat("and was ended before the file was checked.")) << log.alles();
    // A client that still lived goes on now; wait until it has done.
    laatLos();
    EXPECT_TRUE(wachtTot([&] { return !groepLeeft(groep); }));

    EXPECT_TRUE(sorvektest::leesHeelBestand(pad(db)) == voor) << "the file as it was";
    for (const std::string& naam : bestandenIn(pad("wc")))
        EXPECT_EQ(modusVan(pad("wc/" + naam)) & 077u, 0u) << naam << " is readable by others";
    EXPECT_EQ(modusVan(pad(db)), 0600u);
    EXPECT_FALSE(std::filesystem::exists(pad("wc/.git/index.lock")));
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

INSTANTIATE_TEST_SUITE_P(, AfgebrokenUpdate,
                         ::testing::Values(Houvast{"GitSmudgeFilter", DesktopVBS::git},
                                           Houvast{"SvnBeforeItWrites", DesktopVBS::svn}),
                         geefNaam);

namespace {

// A git working copy one version behind its upstream, whose database the
// program made 0600.
class ModusHerstelTest : public venstertest::VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        vbstest::zetGitIdentiteit();
        repo = std::make_unique<vbstest::GitRepo>(map.path());
        bouwApp();
        openBestand(db);
        app->sluitDB();
        maakDatabase(pad(db), "Voor");
        ASSERT_EQ(modusVan(pad(db)), 0600u);
        boven = repo->eenVersieAchter("kluis.dbso");
        vorigeUmask = ::umask(022);
    }
    void TearDown() override {
        ::umask(vorigeUmask);
        VensterTest::TearDown();
    }

    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
    std::string boven;
    mode_t vorigeUmask = 022;
};

}  // namespace

// The client replaces the file under its umask of 077: the operation gives
// it the mode it had, and it recorded the mode and kept a copy while the
// client ran (and not after).
TEST_F(ModusHerstelTest, AnUpdateGivesTheModeBackAndLeavesNoRecord) {
    const std::string lijst = ModusHerstel::lijstMap();
    const std::string hook = repo->wc + "/.git/hooks/post-merge";
    schrijf(hook, "#!/bin/sh\nls -A " + q(lijst) + " > " + q(pad("tijdens")) + "\n");
    ::chmod(hook.c_str(), 0700);
    ASSERT_EQ(::chmod(pad(db).c_str(), 0640), 0);
    wxFileConfig configuratie(wxEmptyString, wxEmptyString, pad("vbs.conf"), wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
    configuratie.Write("/Configuratie/VBS/VBSSoort", 2L);
    configuratie.Write("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    DesktopVBS vbs(nullptr, &configuratie, nullptr, 0, 1);
    EXPECT_EQ(vbs.update(wxFileName(pad(db)), 1), 0) << log.alles();

    EXPECT_TRUE(sorvektest::leesHeelBestand(pad(db)) == boven) << "the newer version";
    EXPECT_EQ(modusVan(pad(db)), 0640u);
    const std::string tijdens = sorvektest::leesHeelBestand(pad("tijdens"));
    const std::string naam = tijdens.substr(0, tijdens.find('\n'));
    EXPECT_EQ(naam.rfind(std::to_string(getpid()) + "-", 0), 0u) << "recorded: " << tijdens;
    EXPECT_NE(tijdens.find(naam + ".kopie\n"), std::string::npos) << "copied: " << tijdens;
    EXPECT_EQ(bestandenIn(lijst), std::vector<std::string>{});
}

// The body of the second copy: records the file named by SORVEK_MODUS_DB in
// the parent's state folder and waits to be killed.
TEST(ModusHerstelKopie, DISABLED_HoldsARecord) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP();
    ::setenv("XDG_STATE_HOME", std::getenv("SORVEK_MODUS_STAAT"), 1);
    const ModusHerstel::Vastlegging vastlegging(std::getenv("SORVEK_MODUS_DB"));
    if (vastlegging.isVermeld()) TweedeKopie::meldKlaar();
    for (;;) pause();
}

// What a killed copy's record touches at the next opening: the recorded
// path, whose file is put back where the client left it missing, cut short,
// no database, or a link in its place (never the link's target), and whose
// mode is taken down to the recorded one; the record and its copy go.
TEST_F(ModusHerstelTest, ALeftRecordTouchesOnlyTheRecordedFile) {
    const std::string bestand = pad("los.dbso");
    const std::string ander = pad("ander.dbso");
    const std::string voor = sorvektest::leesHeelBestand(pad(db));
    const auto vervang = [&](const std::string& inhoud) {
        schrijf(bestand + ".nieuw", inhoud);
        ::chmod((bestand + ".nieuw").c_str(), 0644);
        ::rename((bestand + ".nieuw").c_str(), bestand.c_str());
    };
    const struct {
        const char* naam;
        std::function<void()> daarna;
        bool teruggezet;
    } gevallen[] = {
        {"the client's new 0644 version", [&] { vervang(boven); }, false},
        {"cut short", [&] { vervang(voor.substr(0, voor.size() - 4096)); }, true},
        {"cut in a page", [&] { vervang(voor.substr(0, voor.size() - 100)); }, true},
        {"no database", [&] { vervang("version https://git-lfs.github.com/spec/v1\n"); }, true},
        {"a link to another file in its place",
         [&] {
             ::unlink(bestand.c_str());
             ASSERT_EQ(::symlink(ander.c_str(), bestand.c_str()), 0);
         },
         true},
        {"removed", [&] { ::unlink(bestand.c_str()); }, true},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ::unlink(bestand.c_str());
        schrijf(bestand, voor);
        ::chmod(bestand.c_str(), 0600);
        schrijf(ander, "ander");
        ::chmod(ander.c_str(), 0644);
        ::setenv("SORVEK_MODUS_DB", bestand.c_str(), 1);
        ::setenv("SORVEK_MODUS_STAAT", std::getenv("XDG_STATE_HOME"), 1);
        {
            TweedeKopie kopie("ModusHerstelKopie.DISABLED_HoldsARecord");
            ::unsetenv("SORVEK_MODUS_DB");
            ::unsetenv("SORVEK_MODUS_STAAT");
            ASSERT_TRUE(kopie.bezig);
            geval.daarna();
            EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{}) << "held";
        }
        EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{bestand});
        EXPECT_TRUE(sorvektest::leesHeelBestand(bestand) == (geval.teruggezet ? voor : boven));
        EXPECT_EQ(modusVan(bestand), 0600u);
        EXPECT_EQ(log.bevat("It was put back as it was before the operation."), geval.teruggezet)
            << log.alles();
        EXPECT_EQ(sorvektest::leesHeelBestand(ander), "ander");
        EXPECT_EQ(modusVan(ander), 0644u);
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        log.wis();
    }
}

// A record only ever takes permissions away: whatever mode it names (a
// record is a file, and a file had that mode once), the file keeps no bit
// the record lacks and gains none, never setuid, setgid or sticky.
TEST_F(ModusHerstelTest, ARecordOnlyEverTakesPermissionsAway) {
    const std::string bestand = pad("los.dbso");
    const struct {
        unsigned vastgelegd, voor, na;
    } gevallen[] = {
        {0777, 0600, 0600}, {06777, 0600, 0600}, {0600, 0644, 0600}, {0640, 0666, 0640}};
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(std::to_string(geval.vastgelegd) + " over " + std::to_string(geval.voor));
        schrijf(bestand, "db");
        ASSERT_EQ(::chmod(bestand.c_str(), geval.voor), 0);
        struct stat info {};
        ASSERT_EQ(::stat(bestand.c_str(), &info), 0);
        schrijfVermelding(nieuweNaam(), geval.vastgelegd, bestand, info.st_dev);
        ModusHerstel::herstelAchtergelaten();
        EXPECT_EQ(modusVan(bestand), geval.na);
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    }
}

// A record whose file cannot be reached (its working copy on a mount not yet
// there: nothing at its path, or the empty mount point, a folder of the same
// device) is kept, said once in each process (where its copy is, and what
// to do when the folder is gone for good), and applied at the first opening
// that reaches the file in its own folder. A record whose copy the user
// removed goes.
TEST_F(ModusHerstelTest, ARecordWaitsForItsFileToBeReachable) {
    const std::string mount = pad("mount");
    const std::string bestand = mount + "/kluis.dbso";
    ASSERT_EQ(::mkdir(mount.c_str(), 0700), 0);
    schrijf(bestand, boven);
    ASSERT_EQ(::chmod(bestand.c_str(), 0644), 0);
    struct stat info {};
    ASSERT_EQ(::stat(bestand.c_str(), &info), 0);
    const std::string kopie = sorvektest::leesHeelBestand(pad(db));
    const std::string naam = nieuweNaam();
    schrijfVermelding(naam, 0600, bestand, info.st_dev, &kopie);
    ASSERT_EQ(::rename(mount.c_str(), (mount + ".weg").c_str()), 0);

    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()).size(), 2u) << "the record and its copy stay";
    EXPECT_TRUE(log.bevat("cannot be reached now")) << log.alles();
    EXPECT_TRUE(log.bevat(ModusHerstel::lijstMap() + "/" + naam + ".kopie")) << log.alles();
    log.wis();
    ASSERT_EQ(::mkdir(mount.c_str(), 0700), 0);
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_EQ(log.alles(), "") << "said once in a process";
    EXPECT_EQ(bestandenIn(mount), std::vector<std::string>{}) << "nothing in the mount point";
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()).size(), 2u) << "the record and its copy stay";

    // The working copy is there again, the file readable by everyone.
    ASSERT_EQ(::rmdir(mount.c_str()), 0);
    ASSERT_EQ(::rename((mount + ".weg").c_str(), mount.c_str()), 0);
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{bestand});
    EXPECT_EQ(modusVan(bestand), 0600u);
    EXPECT_TRUE(sorvektest::leesHeelBestand(bestand) == boven) << "a whole file stays as it is";
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});

    // A folder gone for good: once the user moved the copy away, the record
    // has nothing left to keep.
    const std::string ander = nieuweNaam();
    schrijfVermelding(ander, 0600, bestand, info.st_dev, &kopie);
    ASSERT_EQ(::rename(mount.c_str(), (mount + ".weg").c_str()), 0);
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    ASSERT_EQ(::rename((ModusHerstel::lijstMap() + "/" + ander + ".kopie").c_str(),
                       pad("bewaard.dbso").c_str()),
              0);
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}

// Another opening while this program has the file open itself (a backup's
// target opened beside the database) finds a killed copy's record of that
// file, which holds no whole database: the lock that keeps it from the file
// is this program's own, and is called so; once the file is closed, the
// copy goes back.
TEST_F(ModusHerstelTest, ThisProgramsOwnLockIsNotAnotherPrograms) {
    const std::string bestand = pad(db);
    const std::string voor = sorvektest::leesHeelBestand(bestand);
    app->sluitDB();
    ASSERT_EQ(app->openNieuwPad(wxFileName(bestand), false, wxEmptyString), 0) << log.alles();
    struct stat info {};
    ASSERT_EQ(::stat(bestand.c_str(), &info), 0);
    schrijfVermelding(nieuweNaam(), 0600, bestand, info.st_dev, &voor);
    ASSERT_EQ(::truncate(bestand.c_str(), static_cast<off_t>(voor.size() - 4096)), 0);
    log.wis();

    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_TRUE(log.bevat("is open in this program itself")) << log.alles();
    EXPECT_FALSE(log.bevat("another program")) << log.alles();
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()).size(), 2u) << "the record and its copy stay";

    app->sluitDB();
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{bestand});
    EXPECT_TRUE(sorvektest::leesHeelBestand(bestand) == voor);
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}

// A record as the program wrote it before records named their folder by
// identity ("<mode> <device>\n<path>"), kept from a killed operation: the
// folder its path reaches now may not be the one the copy came from, so the
// copy is never put back. While the file is not whole, the record and the
// copy stay and the program says where the copy is; once an opening finds
// the file whole, the mode is taken back and both go.
TEST_F(ModusHerstelTest, ARecordOfAnEarlierVersionKeepsItsCopyUntilTheFileIsWhole) {
    const std::string bestand = pad("oud.dbso");
    const std::string kopie = sorvektest::leesHeelBestand(pad(db));
    schrijf(bestand, boven);
    struct stat info {};
    ASSERT_EQ(::stat(bestand.c_str(), &info), 0);
    const std::string lijst = ModusHerstel::lijstMap();
    std::filesystem::create_directories(lijst);
    ::chmod(lijst.c_str(), 0700);
    const std::string naam = nieuweNaam();
    schrijf(
        lijst + "/" + naam,
        "0600 " + std::to_string(static_cast<unsigned long long>(info.st_dev)) + "\n" + bestand);
    schrijf(lijst + "/" + naam + ".kopie", kopie);
    ASSERT_EQ(::unlink(bestand.c_str()), 0);

    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(bestand)) << "the copy went into a folder of that path";
    EXPECT_EQ(bestandenIn(lijst).size(), 2u) << "the record and its copy stay";
    EXPECT_TRUE(log.bevat(lijst + "/" + naam + ".kopie")) << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(lijst + "/" + naam + ".kopie") == kopie);

    // The file is there again, whole and readable by everyone.
    schrijf(bestand, boven);
    ASSERT_EQ(::chmod(bestand.c_str(), 0644), 0);
    EXPECT_EQ(ModusHerstel::herstelAchtergelaten(), std::vector<std::string>{bestand});
    EXPECT_EQ(modusVan(bestand), 0600u);
    EXPECT_TRUE(sorvektest::leesHeelBestand(bestand) == boven) << "a whole file stays as it is";
    EXPECT_EQ(bestandenIn(lijst), std::vector<std::string>{});
}

// The program's own "Create a new database on disk" (after an opening found
// the file missing), and its New command, at a path whose copy is kept (an
// earlier version's record, whose copy never goes back by itself): the user
// is asked first, told where the copy is. Only Yes makes the new, empty
// database, and lets the copy go; No and Escape leave everything as it is.
TEST_F(ModusHerstelTest, ANewDatabaseWhereACopyIsKeptIsAskedFor) {
    const std::string bestand = pad("oud.dbso");
    const std::string kopie = sorvektest::leesHeelBestand(pad(db));
    const std::string lijst = ModusHerstel::lijstMap();
    struct stat mapInfo {};
    ASSERT_EQ(::stat(pad("").c_str(), &mapInfo), 0);
    const struct {
        const char* naam;
        bool nieuwCommando;  // else the opening of the missing file
        int antwoord;
    } gevallen[] = {
        {"opening, No", false, wxID_NO},   {"opening, Escape", false, wxID_CANCEL},
        {"opening, Yes", false, wxID_YES}, {"New, No", true, wxID_NO},
        {"New, Yes", true, wxID_YES},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        std::filesystem::create_directories(lijst);
        ::chmod(lijst.c_str(), 0700);
        const std::string naam = nieuweNaam();
        schrijf(lijst + "/" + naam,
                "0600 " + std::to_string(static_cast<unsigned long long>(mapInfo.st_dev)) + "\n" +
                    bestand);
        schrijf(lijst + "/" + naam + ".kopie", kopie);
        app->sluitDB();
        int resultaat;
        if (geval.nieuwCommando) {
            vragen.kiesBestand(bestand).antwoord(geval.antwoord);
            resultaat = app->nieuweDB(wxEmptyString);
        } else {
            vragen.antwoord(wxID_YES).antwoord(geval.antwoord);  // "Create a new database on disk"
            resultaat = app->openNieuwPad(wxFileName(bestand), false, wxEmptyString);
        }
        EXPECT_EQ(vragen.overgebleven(), 0u);
        ASSERT_FALSE(vragen.gesteld().empty());
        EXPECT_EQ(vragen.gesteld().back().titel, "A copy of the database is kept");
        EXPECT_NE(vragen.gesteld().back().tekst.find(lijst + "/" + naam + ".kopie"),
                  std::string::npos)
            << vragen.gesteld().back().tekst;
        const bool ja = geval.antwoord == wxID_YES;
        EXPECT_EQ(resultaat, ja ? 0 : 1) << log.alles();
        EXPECT_EQ(std::filesystem::exists(bestand), ja);
        EXPECT_EQ(bestandenIn(lijst).size(), ja ? 0u : 2u);
        app->sluitDB();
        ::unlink(bestand.c_str());
        for (const std::string& weg : bestandenIn(lijst)) ::unlink((lijst + "/" + weg).c_str());
    }
}

// The other database that a program made at the path once the client had
// removed the file: this program's opening keeps the copy and says so, and
// its start (which makes its tables in any database it opens) makes it no
// database of the copy's: the next opening keeps the copy as well.
TEST_F(ModusHerstelTest, AnotherDatabaseThisProgramStartsStaysAnother) {
    const std::string bestand = pad(db);
    const std::string voor = sorvektest::leesHeelBestand(bestand);
    struct stat info {};
    ASSERT_EQ(::stat(bestand.c_str(), &info), 0);
    const std::string naam = nieuweNaam();
    schrijfVermelding(naam, 0600, bestand, info.st_dev, &voor);
    ASSERT_EQ(::unlink(bestand.c_str()), 0);
    sh("sqlite3 " + q(bestand) + " 'create table ander(x); insert into ander values(7)'");
    app->sluitDB();

    ASSERT_EQ(app->openNieuwPad(wxFileName(bestand), false, wxEmptyString), 0) << log.alles();
    EXPECT_TRUE(log.bevat("holds a database that is not this program's")) << log.alles();
    EXPECT_TRUE(log.bevat(ModusHerstel::lijstMap() + "/" + naam + ".kopie")) << log.alles();
    EXPECT_EQ(app->startDatabase(), 0) << log.alles();
    app->sluitDB();
    ASSERT_EQ(app->openNieuwPad(wxFileName(bestand), false, wxEmptyString), 0) << log.alles();
    app->sluitDB();
    EXPECT_TRUE(std::filesystem::exists(ModusHerstel::lijstMap() + "/" + naam + ".kopie"));
    EXPECT_TRUE(sorvektest::leesHeelBestand(ModusHerstel::lijstMap() + "/" + naam + ".kopie") ==
                voor);
    EXPECT_EQ(sh("sqlite3 " + q(bestand) + " 'select x from ander'"), "7\n");

    // The user's choice: with the copy removed the record goes.
    ::unlink((ModusHerstel::lijstMap() + "/" + naam + ".kopie").c_str());
    ModusHerstel::herstelAchtergelaten();
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}
