// A client ended in the middle of its update, by the user's "Stop waiting"
// (Escape, typed through the X server by another process) or at the time
// limit: git held in a smudge filter, after it removed the database file to
// write the new one; svn waiting for a server that never answers, with the
// working copy locked. The file is then whole as it was (put back, and said
// so, where the client left it missing), no client's lock stays behind,
// and the next update works.
#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/platform/modusHerstel.h"
#include "stille_server.h"
#include "stopper.h"
#include "vbs_omgeving_test.h"

using vbstest::bestandenIn;
using vbstest::maakDatabase;
using vbstest::modusVan;
using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

struct Geval {
    const char* naam;
    int soort;
    bool tijdslimiet;  // ended at the time limit, else stopped by the user
};

// A database (0600) in a working copy one version behind its repository,
// and a client held on its way to that version.
class Onderbreking : public VBSTest, public ::testing::WithParamInterface<Geval> {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        if (GetParam().soort == DesktopVBS::git) {
            vbstest::GitRepo repo(map.path());
            db = repo.wc + "/kluis.dbso";
            maakDatabase(db, "Voor");
            boven = repo.eenVersieAchter("kluis.dbso");
            // The update's checkout holds in the filter while "houd" exists.
            const std::string filter = map.file("filter");
            schrijf(filter, "#!/bin/sh\ncase \"$GIT_REFLOG_ACTION\" in pull*)\n  if [ -e " +
                                q(map.file("houd")) + " ]; then touch " + q(map.file("bereikt")) +
                                "; sleep 600; fi;;\nesac\nexec cat\n");
            ::chmod(filter.c_str(), 0700);
            schrijf(map.file("houd"), "");
            repo.zetSmudgeFilter("kluis.dbso", filter);
            bereikt = [this] { return std::filesystem::exists(map.file("bereikt")); };
            laatGaan = [this] { std::filesystem::remove(map.file("houd")); };
            maak(DesktopVBS::git, "/usr/bin/git");
        } else {
            vbstest::SvnRepo repo(map.path());
            db = repo.wc + "/kluis.dbso";
            maakDatabase(db, "Voor");
            boven = repo.eenVersieAchter("kluis.dbso");
            server = std::make_unique<vbstest::StilleServer>(map.path());
            ASSERT_GT(server->poort, 0);
            const auto zetWortel = [wcDb = repo.wc + "/.svn/wc.db"](const std::string& url) {
                sh("sqlite3 " + q(wcDb) + " \"update REPOSITORY set root='" + url + "'\"");
            };
            zetWortel("svn://127.0.0.1:" + std::to_string(server->poort) + "/repo");
            bereikt = [this] { return server->tel("open") >= 1; };
            laatGaan = [zetWortel, url = repo.url] { zetWortel(url); };
            maak(DesktopVBS::svn, "/usr/bin/svn");
        }
        voor = sorvektest::leesHeelBestand(db);
    }
    std::string db, voor, boven;
    std::unique_ptr<vbstest::StilleServer> server;
    std::function<bool()> bereikt;
    std::function<void()> laatGaan;
};

std::string geefNaam(const ::testing::TestParamInfo<Geval>& geval) { return geval.param.naam; }

}  // namespace

TEST_P(Onderbreking, TheFileStaysWholeAndTheNextUpdateWorks) {
    const Geval& geval = GetParam();
    // The limit leaves a busy machine time to bring the client to its hold;
    // the test checks below that it was held when it was ended.
    vbs->zetTijdslimiet(geval.tijdslimiet ? 15000 : 60000);
    int resultaat = -1;
    {
        std::unique_ptr<Stopper> stopper;
        if (!geval.tijdslimiet) stopper = std::make_unique<Stopper>(bereikt);
        resultaat = vbs->update(bestand(db), 1);
    }
    EXPECT_EQ(resultaat, 2);
    ASSERT_TRUE(bereikt()) << "the client was ended before it was held\n" << log.alles();
    EXPECT_EQ(vbs->isGestopt(), !geval.tijdslimiet) << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor) << "the file as it was\n" << log.alles();
    EXPECT_EQ(modusVan(db), 0600u);
    EXPECT_EQ(log.bevat("It was put back as it was before the operation."),
              geval.soort == DesktopVBS::git)
        << log.alles();
    EXPECT_FALSE(std::filesystem::exists(map.file("wc/.git/index.lock")));
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
    // What is known is said, and no guess at a cause.
    EXPECT_EQ(log.bevat("did not finish within 15 seconds and was ended"), geval.tijdslimiet)
        << log.alles();
    for (const char* gok : {"in the way", "cannot be reached", "local commits"})
        EXPECT_FALSE(log.bevat(gok)) << log.alles();

    // The client's way is free again: the next update takes the newer
    // version (no lock of the ended client is in its way).
    laatGaan();
    log.wis();
    vbs->zetTijdslimiet(60000);
    EXPECT_EQ(vbs->update(bestand(db), 1), 0) << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == boven) << log.alles();
    EXPECT_EQ(modusVan(db), 0600u);
}

INSTANTIATE_TEST_SUITE_P(, Onderbreking,
                         ::testing::Values(Geval{"GitStopped", DesktopVBS::git, false},
                                           Geval{"GitTimeLimit", DesktopVBS::git, true},
                                           Geval{"SvnStopped", DesktopVBS::svn, false},
                                           Geval{"SvnTimeLimit", DesktopVBS::svn, true}),
                         geefNaam);
