// The database file's permissions around a version-control client that
// writes it with a umask of 022: given back after the run, and given back
// by the next opening (or start) when the program was killed while the
// client ran. The kills are real: a second copy of this test program runs
// the operation, its client is held in a git hook, and the copy gets
// SIGKILL.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/fileconf.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "db_omgeving.h"
#include "desktop/h/desktopVBS.h"
#include "desktop/platform/modusHerstel.h"
#include "tweede_kopie.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"

using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

unsigned modusVan(const std::string& pad) {
    struct stat info {};
    EXPECT_EQ(::lstat(pad.c_str(), &info), 0) << pad;
    return info.st_mode & 07777u;
}

std::vector<std::string> namenIn(const std::string& map) {
    std::vector<std::string> namen;
    std::error_code fout;
    for (const auto& ingang : std::filesystem::directory_iterator(map, fout))
        namen.push_back(ingang.path().filename().string());
    return namen;
}

// Waits for a file that a process of the test's making writes as its last
// step.
bool wachtOp(const std::string& pad) {
    for (int i = 0; i < 6000; ++i) {
        if (::access(pad.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A git working copy whose database (0600, made by the program) is one
// version behind its upstream, and the program's application object for
// the openings.
class ModusHerstelTest : public venstertest::VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        vbstest::zetGitIdentiteit();
        repo = std::make_unique<vbstest::GitRepo>(map.path());
        sh("git -C " + q(repo->wc) + " config gc.auto 0");
        sh("git -C " + q(repo->wc) + " config maintenance.auto false");
        bouwApp();
        openBestand(db);
        app->sluitDB();
        ASSERT_EQ(modusVan(pad(db)), 0600u);
        sh("git -C " + q(repo->wc) + " add kluis.dbso");
        sh("git -C " + q(repo->wc) + " commit -q -m vast");
        sh("git -C " + q(repo->wc) + " push -q -u origin main");
        const std::string ander = repo->ander();
        {
            dbtest::RuweVerbinding bestand(ander + "/kluis.dbso");
            ASSERT_EQ(bestand.voerUit("create table Boven(x)"), 0);
        }
        sh("git -C " + q(ander) + " commit -q -am boven");
        sh("git -C " + q(ander) + " push -q");
        boven = sorvektest::leesHeelBestand(ander + "/kluis.dbso");
        vorigeUmask = ::umask(022);
    }
    void TearDown() override {
        ::umask(vorigeUmask);
        VensterTest::TearDown();
    }
    // The client's post-merge hook (it runs once the file is written).
    void zetHook(const std::string& tekst) {
        const std::string hook = repo->wc + "/.git/hooks/post-merge";
        schrijf(hook, "#!/bin/sh\n" + tekst);
        ::chmod(hook.c_str(), 0700);
    }
    // Opens the file as the program does, and closes it again.
    void openEnSluit() {
        openBestand(db);
        app->sluitDB();
    }

    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
    std::string boven;
    mode_t vorigeUmask = 022;
};

}  // namespace

// The client replaces the file as 0644: the operation gives it 0600 back,
// and it recorded the mode while the client ran (and not after).
TEST_F(ModusHerstelTest, AnUpdateGivesTheModeBackAndLeavesNoRecord) {
    const std::string lijst = ModusHerstel::lijstMap();
    zetHook("ls -A " + q(lijst) + " > " + q(pad("tijdens")) + "\n");
    wxFileConfig configuratie(wxEmptyString, wxEmptyString, pad("vbs.conf"), wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
    configuratie.Write("/Configuratie/VBS/VBSSoort", 2L);
    configuratie.Write("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    DesktopVBS vbs(nullptr, &configuratie, nullptr, 0, 1);
    EXPECT_EQ(vbs.update(wxFileName(pad(db)), 1), 0) << log.alles();

    EXPECT_TRUE(sorvektest::leesHeelBestand(pad(db)) == boven) << "the newer version";
    EXPECT_EQ(modusVan(pad(db)), 0600u);
    const std::string tijdens = sorvektest::leesHeelBestand(pad("tijdens"));
    EXPECT_EQ(tijdens.rfind(std::to_string(getpid()) + "-", 0), 0u) << "recorded: " << tijdens;
    EXPECT_EQ(namenIn(lijst), std::vector<std::string>{});
}

// The body of the second copy: an update of the file named by
// SORVEK_MODUS_DB, with the parent's state folder, that its client's hook
// holds until the copy is killed.
TEST(ModusHerstelKopie, DISABLED_UpdateHeldByItsHook) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP();
    ::setenv("XDG_STATE_HOME", std::getenv("SORVEK_MODUS_STAAT"), 1);
    ::umask(022);
    sorvektest::TempDir map("sorvek-modus-kopie");
    wxFileConfig configuratie(wxEmptyString, wxEmptyString, map.file("vbs.conf"), wxEmptyString,
                              wxCONFIG_USE_LOCAL_FILE);
    configuratie.Write("/Configuratie/VBS/VBSSoort", 2L);
    configuratie.Write("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    DesktopVBS vbs(nullptr, &configuratie, nullptr, 0, 1);
    vbs.update(wxFileName(wxString::FromUTF8(std::getenv("SORVEK_MODUS_DB"))), 1);
    for (;;) pause();
}

// Killed while the client had written the file 0644: a record nobody holds
// gives the next opening the mode back (a live operation's is left alone),
// and later operations keep 0600 again.
TEST_F(ModusHerstelTest, AKillWhileTheClientRunsIsMendedByTheNextOpening) {
    const std::string los = pad("los");
    ASSERT_EQ(::mkfifo(los.c_str(), 0600), 0);
    // The hook says the copy is busy (as TweedeKopie::meldKlaar does) and
    // waits for the fifo's writer to go.
    zetHook("printf '%s' \"${HOME%/*}\" > \"$SORVEK_KIND_KLAAR\"\nread regel < " + q(los) +
            "\ntouch " + q(pad("hook-klaar")) + "\n");
    ::setenv("SORVEK_MODUS_DB", pad(db).c_str(), 1);
    ::setenv("SORVEK_MODUS_STAAT", std::getenv("XDG_STATE_HOME"), 1);
    TweedeKopie kopie("ModusHerstelKopie.DISABLED_UpdateHeldByItsHook");
    ::unsetenv("SORVEK_MODUS_DB");
    ::unsetenv("SORVEK_MODUS_STAAT");
    ASSERT_TRUE(kopie.bezig) << "the hook was not reached";
    EXPECT_TRUE(sorvektest::leesHeelBestand(pad(db)) == boven);
    EXPECT_EQ(modusVan(pad(db)), 0644u) << "as the client wrote it";

    openEnSluit();
    EXPECT_EQ(modusVan(pad(db)), 0644u) << "the operation still runs: not its time";

    kopie.stop();
    // The hook and its client end.
    const int schrijver = ::open(los.c_str(), O_WRONLY | O_NONBLOCK);
    if (schrijver >= 0) ::close(schrijver);
    EXPECT_TRUE(wachtOp(pad("hook-klaar")));
    EXPECT_EQ(modusVan(pad(db)), 0644u);

    log.wis();
    openEnSluit();
    EXPECT_EQ(modusVan(pad(db)), 0600u) << log.alles();
    EXPECT_TRUE(log.bevat("were given back. They were restored to 0600.")) << log.alles();
    EXPECT_EQ(namenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    log.wis();
    openEnSluit();
    EXPECT_FALSE(log.bevat("restored")) << "once\n" << log.alles();
}

// The body of the second copy: records the mode of the file named by
// SORVEK_MODUS_DB in the parent's state folder and waits to be killed.
TEST(ModusHerstelKopie, DISABLED_HoldsARecord) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP();
    ::setenv("XDG_STATE_HOME", std::getenv("SORVEK_MODUS_STAAT"), 1);
    const ModusHerstel::Vastlegging vastlegging(std::getenv("SORVEK_MODUS_DB"));
    if (vastlegging.isVermeld()) TweedeKopie::meldKlaar();
    for (;;) pause();
}

// What a killed copy's record touches at the next start: the recorded file
// as a regular file of the user, never a link put in its place, nothing
// when it is gone; the record goes in every case.
TEST_F(ModusHerstelTest, ALeftRecordTouchesOnlyTheRecordedFile) {
    const std::string bestand = pad("los.dbso");
    const std::string ander = pad("ander.dbso");
    const struct {
        const char* naam;
        std::function<void()> daarna;
        unsigned bestandModus;  // 0: no file
        unsigned anderModus;
    } gevallen[] = {
        {"the client's new 0644 copy",
         [&] {
             schrijf(bestand + ".nieuw", "nieuw");
             ::chmod((bestand + ".nieuw").c_str(), 0644);
             ::rename((bestand + ".nieuw").c_str(), bestand.c_str());
         },
         0600u, 0644u},
        {"a link to another file in its place",
         [&] {
             ::unlink(bestand.c_str());
             ASSERT_EQ(::symlink(ander.c_str(), bestand.c_str()), 0);
         },
         0777u, 0644u},
        {"removed", [&] { ::unlink(bestand.c_str()); }, 0u, 0644u},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ::unlink(bestand.c_str());
        schrijf(bestand, "db");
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
        const std::vector<std::string> hersteld = ModusHerstel::herstelAchtergelaten();
        EXPECT_EQ(hersteld.size(), geval.bestandModus == 0600u ? 1u : 0u);
        if (geval.bestandModus != 0)
            EXPECT_EQ(modusVan(bestand), geval.bestandModus);
        else
            EXPECT_FALSE(std::filesystem::exists(bestand));
        EXPECT_EQ(modusVan(ander), geval.anderModus);
        EXPECT_EQ(namenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    }
}
