// A version-control server that accepts a connection and never answers: the
// window's commands on a real git or svn working copy whose repository is
// such a server. After a moment a window says which client the program waits
// for; the main window is painted meanwhile and takes no input; a click on
// "Stop waiting", Escape or the close box (real input through the X server,
// from another process) ends the client with its whole process group at
// once. The database is then open again in the mode it had, with what it
// held, and the status says the operation was stopped.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/stattext.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "desktop/h/desktopVBS.h"
#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "proces_toestand.h"
#include "stille_server.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;
using vbstest::q;
using vbstest::sh;

namespace {

// How the user stops waiting.
enum class Stop { klik, escape, sluitKnop };

// The command, the client and the way of stopping of each case.
struct Geval {
    const char* naam;
    int soort;  // DesktopVBS::git or svn
    int opdracht;
    Stop stop;
    bool alleenLezen;
};

class Wachten : public VensterTest, public ::testing::WithParamInterface<Geval> {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        ASSERT_GT(server.poort, 0);
        const Geval& geval = GetParam();
        const std::string adres = "127.0.0.1:" + std::to_string(server.poort);
        if (geval.soort == DesktopVBS::svn) {
            vbstest::SvnRepo svn(map.path());
            maakDatabaseMetAccount(db);
            sh("svn add -q " + q(pad(db)));
            sh("svn commit -q -m vast " + q(pad("wc")));
            // The working copy's repository is now the silent server.
            sh("sqlite3 " + q(pad("wc/.svn/wc.db")) + " \"update REPOSITORY set root='svn://" +
               adres + "/repo'\"");
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "1");
            schrijfConfiguratie("/Configuratie/VBS/VBS_SVNPad", "/usr/bin/svn");
        } else {
            vbstest::GitRepo git(map.path());
            maakDatabaseMetAccount(db);
            sh("git -C " + q(git.wc) + " add kluis.dbso");
            sh("git -C " + q(git.wc) + " commit -q -m vast");
            sh("git -C " + q(git.wc) + " push -q -u origin main");
            sh("git -C " + q(git.wc) + " remote set-url origin git://" + adres + "/x.git");
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
            schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad",
                                geval.opdracht == ID_VBSREVERT ? hangendeRevert() : "/usr/bin/git");
        }
    }

    // git, but a revert (which asks no server) that hangs in a child of its
    // own, whose process id it writes down.
    std::string hangendeRevert() {
        const std::string client = pad("git");
        vbstest::schrijf(client,
                         "#!/bin/sh\n"
                         "if [ \"$1\" = checkout ]; then\n"
                         "  sleep 600 & echo $! > " +
                             q(pad("kleinkind")) +
                             "\n"
                             "  wait\n"
                             "fi\n"
                             "exec /usr/bin/git \"$@\"\n");
        ::chmod(client.c_str(), 0755);
        return client;
    }

    unsigned modus() {
        struct stat info {};
        EXPECT_EQ(::stat(pad(db).c_str(), &info), 0);
        return info.st_mode & 07777u;
    }

    const std::string db = "wc/kluis.dbso";
    vbstest::StilleServer server{map.path()};
    // A hanging wait ends the test program instead of the test run.
    dialoogtest::Waakhond waakhond{std::chrono::seconds(150)};
};

std::string geefNaam(const ::testing::TestParamInfo<Geval>& geval) { return geval.param.naam; }

}  // namespace

TEST_P(Wachten, TheUserStopsWaitingAndTheDatabaseIsOpenAgainAsItWas) {
    const Geval& geval = GetParam();
    bouwApp();
    if (geval.alleenLezen) {
        app->sluitDB();
        ASSERT_EQ(app->openNieuwPad(wxFileName(pad(db)), true, wxEmptyString), 0) << log.alles();
    } else {
        openBestand(db);
    }
    ProefVenster& v = bouwVenster();
    // Far longer than any wait of this test: a stop that does not work ends
    // the run at this limit, which the test tells apart.
    v.geefVBS()->zetTijdslimiet(60000);
    v.geefVBS()->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = "fetch";
        return true;
    });
    if (geval.opdracht == ID_VBSREVERT) vragen.antwoord(wxID_YES);  // revert it?
    if (geval.opdracht == ID_VBSCOMMIT) {
        ontgrendel();
        voegAccountToe("bank", "ik", "geheim");
    }
    const int accounts = tel("select count(*) from Accounts");
    v.Show();
    ASSERT_TRUE(echtetoetsen::wachtOp([&] { return v.IsShownOnScreen(); }));

    int verfBeurten = 0;
    v.hoofdPaneel->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++verfBeurten;
        e.Skip();
    });
    // Ticks while the command runs: once the waiting window is on the
    // screen, has the focus, and the main window was painted meanwhile, the
    // user stops waiting.
    int verfTijdensWachten = -1;
    bool hoofdVensterUit = false;
    wxString wachtTekst;
    std::atomic<int> stopX{-1}, stopY{-1};
    wxTimer klok;
    klok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        v.hoofdPaneel->Refresh();
        auto* wachten = dynamic_cast<wxTopLevelWindow*>(
            wxWindow::FindWindowByName(DesktopVBS::wachtVensterNaam));
        if (!wachten || !wachten->IsShownOnScreen()) return;
        if (verfTijdensWachten < 0) {
            verfTijdensWachten = verfBeurten;
            hoofdVensterUit = !v.IsEnabled();
            for (wxWindow* kind : wachten->GetChildren())
                if (auto* tekst = dynamic_cast<wxStaticText*>(kind))
                    wachtTekst += tekst->GetLabel();
        }
        wxWindow* stop = wachten->FindWindow(wxID_CANCEL);
        // The client the command waits for, not one of its quick local runs
        // that a busy machine slows past the window's moment: the server has
        // its connection, or the revert's child runs.
        const bool bijServer = geval.opdracht == ID_VBSREVERT
                                   ? ::access(pad("kleinkind").c_str(), F_OK) == 0
                                   : server.tel("open") >= 1;
        if (stop && bijServer && verfBeurten > verfTijdensWachten && wachten->IsActive() &&
            stopX < 0) {
            const wxPoint midden = stop->GetScreenRect().GetPosition() + stop->GetSize() / 2;
            stopY = midden.y;
            stopX = midden.x;
        }
    });
    std::atomic<bool> klaar{false};
    std::thread gebruiker([&] {
        while (!klaar && stopX < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (klaar) return;
        switch (geval.stop) {
            case Stop::klik:
                sorvektest::uitvoer("xdotool mousemove --sync " + std::to_string(stopX.load()) +
                                    " " + std::to_string(stopY.load()) + " click 1 2>/dev/null");
                break;
            case Stop::escape:
                sorvektest::uitvoer("xdotool key Escape 2>/dev/null");
                break;
            case Stop::sluitKnop:  // the window manager's close, as its box gives it
                sorvektest::uitvoer("xdotool key alt+F4 2>/dev/null");
                break;
        }
    });
    klok.Start(50);
    wxCommandEvent opdracht(wxEVT_MENU, geval.opdracht);
    v.ProcessWindowEvent(opdracht);
    klok.Stop();
    klaar = true;
    gebruiker.join();

    ASSERT_GE(verfTijdensWachten, 0) << "no window showed the wait\n" << log.alles();
    EXPECT_NE(wachtTekst.Find(geval.soort == DesktopVBS::svn ? " svn..." : " git..."), wxNOT_FOUND)
        << wachtTekst;
    EXPECT_GT(verfBeurten, verfTijdensWachten) << "the main window was not painted while it waited";
    EXPECT_TRUE(hoofdVensterUit) << "the main window took input while it waited";
    // The client was stopped, not ended at its time limit: with its children
    // (git's transport, the revert's own child), which held the connection.
    EXPECT_TRUE(v.geefVBS()->isGestopt());
    EXPECT_TRUE(log.bevat(std::string("You stopped waiting for ") +
                          (geval.soort == DesktopVBS::svn ? "svn" : "git") + ", so it was ended:"))
        << log.alles();
    EXPECT_FALSE(log.bevat("did not finish within")) << log.alles();
    if (geval.opdracht == ID_VBSREVERT) {
        std::ifstream kleinkind(pad("kleinkind"));
        pid_t id = 0;
        ASSERT_TRUE(kleinkind >> id);
        EXPECT_TRUE(echtetoetsen::wachtOp([&] { return vbstest::isGeeindigd(id); }));
    } else {
        EXPECT_GE(server.tel("open"), 1);
        EXPECT_TRUE(echtetoetsen::wachtOp([&] {
            return server.tel("closed") == server.tel("open");
        })) << "the client still holds its connection";
    }
    EXPECT_EQ(wxWindow::FindWindowByName(DesktopVBS::wachtVensterNaam), nullptr);
    EXPECT_TRUE(v.IsEnabled());

    // Open again in its mode, with what it held; the status says what happened.
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(app->isAlleenLezen(), geval.alleenLezen);
    EXPECT_EQ(tel("select count(*) from Accounts"), accounts);
    EXPECT_EQ(modus(), 0600u);
    EXPECT_EQ(v.status(1), "The version control operation on \"kluis.dbso\" was stopped.");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , Wachten,
    ::testing::Values(Geval{"GitUpdate", DesktopVBS::git, ID_VBSUPDATE, Stop::klik, false},
                      Geval{"SvnUpdateReadOnly", DesktopVBS::svn, ID_VBSUPDATE, Stop::escape, true},
                      Geval{"SvnCommit", DesktopVBS::svn, ID_VBSCOMMIT, Stop::sluitKnop, false},
                      Geval{"SvnStatus", DesktopVBS::svn, ID_VBSSTATUS, Stop::escape, false},
                      Geval{"GitCustom", DesktopVBS::git, ID_VBSCUSTOM, Stop::klik, true},
                      Geval{"GitRevert", DesktopVBS::git, ID_VBSREVERT, Stop::escape, false}),
    geefNaam);
