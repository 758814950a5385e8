// "Stop waiting" pressed after the update's client had ended of itself: a
// child it left behind still held its output open, so the wait went on and
// the waiting window stayed. The client's own result counts: the window has
// the newer version open, says the update was made, and nowhere that it was
// stopped; the child is ended.
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "db_omgeving.h"
#include "desktop/h/desktopVBS.h"
#include "echte_toetsen.h"
#include "stopper.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"
#include "proces_toestand.h"

using namespace venstertest;
using namespace sorvekvenster;
using vbstest::q;
using vbstest::sh;

namespace {

using vbstest::isGeeindigd;
using vbstest::leesProces;

// A database with one account in a working copy one version behind its
// repository (the newer one has a table "Boven"); the client runs the real
// update, leaves a child that holds its output and ends with the update's
// status, writing its process number ("client") and the child's ("kind").
class StopNaEinde : public VensterTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        const bool svn = GetParam() == DesktopVBS::svn;
        std::string ander;
        if (svn) {
            vbstest::SvnRepo repo(map.path());
            maakDatabaseMetAccount(db);
            sh("svn add -q " + q(pad(db)));
            sh("svn commit -q -m vast " + q(pad("wc")));
            ander = repo.checkout("ander");
        } else {
            vbstest::GitRepo repo(map.path());
            maakDatabaseMetAccount(db);
            sh("git -C " + q(repo.wc) + " add kluis.dbso");
            sh("git -C " + q(repo.wc) + " commit -q -m vast");
            sh("git -C " + q(repo.wc) + " push -q -u origin main");
            ander = repo.ander();
        }
        {
            dbtest::RuweVerbinding bestand(ander + "/kluis.dbso");
            ASSERT_EQ(bestand.voerUit("create table Boven(x)"), 0);
        }
        if (svn)
            sh("svn commit -q -m boven " + q(ander));
        else
            sh("git -C " + q(ander) + " commit -q -am boven && git -C " + q(ander) + " push -q");
        const std::string client = pad(svn ? "svn" : "git");
        const std::string echt = svn ? "/usr/bin/svn" : "/usr/bin/git";
        vbstest::schrijf(client,
                         "#!/bin/sh\nif [ \"$1\" = " + std::string(svn ? "update" : "pull") +
                             " ]; then\n  " + echt + " \"$@\"\n  status=$?\n" +
                             "  sleep 600 &\n  echo $! > " + q(pad("kind")) + "\n  echo $$ > " +
                             q(pad("client.nieuw")) + "\n  mv " + q(pad("client.nieuw")) + " " +
                             q(pad("client")) + "\n  exit $status\nfi\nexec " + echt + " \"$@\"\n");
        ::chmod(client.c_str(), 0755);
        schrijfConfiguratie("/Configuratie/VBS/VBSSoort", svn ? "1" : "2");
        schrijfConfiguratie(svn ? "/Configuratie/VBS/VBS_SVNPad" : "/Configuratie/VBS/VBS_GitPad",
                            client);
    }

    const std::string db = "wc/kluis.dbso";
};

std::string clientNaam(const ::testing::TestParamInfo<int>& info) {
    return info.param == DesktopVBS::svn ? "svn" : "git";
}

}  // namespace

TEST_P(StopNaEinde, AStopAfterTheClientEndedKeepsItsResult) {
    bouwApp();
    openBestand(db);
    ProefVenster& v = bouwVenster();
    // Far longer than the test waits: the child would hold the wait this long.
    v.geefVBS()->zetTijdslimiet(120000);
    v.Show();
    ASSERT_TRUE(echtetoetsen::wachtOp([&] { return v.IsShownOnScreen(); }));
    ASSERT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 0);
    {
        const Stopper stopper([&] {
            const pid_t client = leesProces(pad("client"));
            return client > 0 && isGeeindigd(client);
        });
        wxCommandEvent opdracht(wxEVT_MENU, ID_VBSUPDATE);
        v.ProcessWindowEvent(opdracht);
        ASSERT_TRUE(stopper.isGestopt()) << log.alles();
    }
    EXPECT_FALSE(v.geefVBS()->isGestopt());
    EXPECT_FALSE(log.bevat("You stopped waiting")) << log.alles();
    EXPECT_FALSE(log.bevat("did not finish within")) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was updated from version control");
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 1);
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    const pid_t kind = leesProces(pad("kind"));
    ASSERT_GT(kind, 0);
    EXPECT_TRUE(echtetoetsen::wachtOp([&] { return isGeeindigd(kind); }))
        << "the child that held the output lives on";
}

INSTANTIATE_TEST_SUITE_P(, StopNaEinde, ::testing::Values(DesktopVBS::git, DesktopVBS::svn),
                         clientNaam);

// "Stop waiting" pressed while git pull, its update made (the newer file in
// place, the branch moved to it), still runs the post-merge hook: the hook
// is ended, and what is said is that the update was made, not that the
// operation stopped.
class StopInHaak : public VensterTest {};

TEST_F(StopInHaak, AStopDuringThePostMergeHookSaysTheUpdateWasMade) {
    const std::string db = "wc/kluis.dbso";
    vbstest::GitRepo repo(map.path());
    maakDatabaseMetAccount(db);
    sh("git -C " + q(repo.wc) + " add kluis.dbso");
    sh("git -C " + q(repo.wc) + " commit -q -m vast");
    sh("git -C " + q(repo.wc) + " push -q -u origin main");
    const std::string ander = repo.ander();
    {
        dbtest::RuweVerbinding bestand(ander + "/kluis.dbso");
        ASSERT_EQ(bestand.voerUit("create table Boven(x)"), 0);
    }
    sh("git -C " + q(ander) + " commit -q -am boven && git -C " + q(ander) + " push -q");
    const std::string boven = sh("git -C " + q(ander) + " rev-parse HEAD");
    // The hook says it runs (its process number) and holds.
    const std::string haak = repo.wc + "/.git/hooks/post-merge";
    vbstest::schrijf(haak, "#!/bin/sh\necho $$ > " + q(pad("haak.nieuw")) + "\nmv " +
                               q(pad("haak.nieuw")) + " " + q(pad("haak")) + "\nexec sleep 600\n");
    ::chmod(haak.c_str(), 0755);
    schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
    schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");

    bouwApp();
    openBestand(db);
    ProefVenster& v = bouwVenster();
    v.geefVBS()->zetTijdslimiet(120000);
    v.Show();
    ASSERT_TRUE(echtetoetsen::wachtOp([&] { return v.IsShownOnScreen(); }));
    {
        const Stopper stopper([&] { return leesProces(pad("haak")) > 0; });
        wxCommandEvent opdracht(wxEVT_MENU, ID_VBSUPDATE);
        v.ProcessWindowEvent(opdracht);
        ASSERT_TRUE(stopper.isGestopt()) << log.alles();
    }
    EXPECT_TRUE(
        log.bevat("You stopped waiting for git after the update was made: \"kluis.dbso\" is "
                  "the newer version from the repository"))
        << log.alles();
    EXPECT_FALSE(log.bevat("so it was ended")) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was updated from version control");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 1);
    EXPECT_EQ(sh("git -C " + q(repo.wc) + " rev-parse HEAD"), boven);
    EXPECT_TRUE(echtetoetsen::wachtOp([&] { return isGeeindigd(leesProces(pad("haak"))); }))
        << "the hook lives on";
}
