// A database file in a real git or svn working copy that another program
// would replace under a copy of the program that has it open with a change
// pending: a client run from the window is refused while another running
// copy has the file open.
#include <sys/stat.h>

#include <wx/app.h>

#include <filesystem>

#include "db_omgeving.h"
#include "desktop/h/desktopVBS.h"
#include "desktop/platform/inGebruikSlot.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"
#include "wijzigende_kopie.h"

using namespace venstertest;
using namespace sorvekvenster;
using vbstest::q;
using vbstest::sh;

// Runs only in the copy that the tests start.
TEST(WijzigendeKopie, DISABLED_Volgt) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    WijzigendeKopie::volg();
}

namespace {

class Werkkopie : public VensterTest {
protected:
    void maakRepo(int client) {
        soort = client;
        if (soort == DesktopVBS::svn) {
            svnRepo = std::make_unique<vbstest::SvnRepo>(map.path());
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "1");
            schrijfConfiguratie("/Configuratie/VBS/VBS_SVNPad", "/usr/bin/svn");
        } else {
            repo = std::make_unique<vbstest::GitRepo>(map.path());
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
            schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
        }
        // A database with one account (post), committed; no window left.
        maakDatabaseMetAccount(db);
        if (svnRepo) {
            sh("svn add -q " + q(pad(db)));
            sh("svn commit -q -m vast " + q(pad("wc")));
        } else {
            sh("git -C " + q(pad("wc")) + " add kluis.dbso");
            sh("git -C " + q(pad("wc")) + " commit -q -m vast");
        }
    }
    // Opens the working copy's database in a new window (which starts it).
    ProefVenster& sessie(bool alleenLezen = false) {
        bouwApp();
        if (alleenLezen) {
            app->sluitDB();
            EXPECT_EQ(app->openNieuwPad(wxFileName(pad(db)), true, wxEmptyString), 0)
                << log.alles();
        } else {
            openBestand(db);
        }
        return bouwVenster();
    }
    // A menu click, routed through the window's event table.
    void klik(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        EXPECT_TRUE(venster->ProcessWindowEvent(e)) << id;
    }
    // Another program puts the committed version at the path, as a user's
    // checkout in a terminal does.
    void zetVastgelegdeTerug() {
        if (svnRepo)
            sh("svn revert -q " + q(pad(db)));
        else
            sh("git -C " + q(pad("wc")) + " checkout -- kluis.dbso");
    }
    bool gewijzigd() {
        return !(svnRepo
                     ? sh("svn status -q " + q(pad("wc")))
                     : sh("git -C " + q(pad("wc")) + " status --porcelain --untracked-files=no"))
                    .empty();
    }
    // The copies saved beside the database.
    std::vector<std::string> bewaard() {
        std::vector<std::string> namen;
        for (const auto& ingang : std::filesystem::directory_iterator(pad("wc")))
            if (ingang.path().filename().string().rfind("kluis.kept-when-replaced-", 0) == 0)
                namen.push_back(ingang.path().string());
        return namen;
    }

    int soort = DesktopVBS::git;
    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
    std::unique_ptr<vbstest::SvnRepo> svnRepo;
};

class AndereKopie : public Werkkopie, public ::testing::WithParamInterface<int> {};

std::string clientNaam(const ::testing::TestParamInfo<int>& info) {
    return info.param == DesktopVBS::svn ? "svn" : "git";
}

}  // namespace

// Copy A has the file open with a change pending; copy B, opened on the same
// file read-only or read-write, runs Revert or a custom subcommand that
// would put the committed version at the path. B refuses, saying why, so
// A's change, committed after B is gone, is in the file at the path.
TEST_P(AndereKopie, RevertAndTheCustomCommandWaitUntilTheOtherCopyClosesTheFile) {
    maakRepo(GetParam());
    const struct {
        const char* naam;
        bool alleenLezen;
        bool custom;
        const char* nietGedaan;
    } gevallen[] = {
        {"read-only, Revert", true, false, "so it was not reverted"},
        {"read-only, custom", true, true, "so the command was not run"},
        {"read-write, Revert", false, false, "so it was not reverted"},
        {"read-write, custom", false, true, "so the command was not run"},
    };
    int gewijzigd = 0;
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        WijzigendeKopie a(pad(db));
        ASSERT_TRUE(a.isBezig());
        ASSERT_EQ(a.stap("wijzig"), "gewijzigd 0");
        // B goes on read-write beside A when asked ("continue"), also at its
        // reopening after the command.
        if (!geval.alleenLezen) vragen.antwoord(wxID_NO);
        ProefVenster& b = sessie(geval.alleenLezen);
        if (geval.custom) {
            b.geefVBS()->zetTekstVraag(
                [this](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
                    waarde = svnRepo ? "revert kluis.dbso" : "checkout -- kluis.dbso";
                    return true;
                });
        } else {
            vragen.antwoord(wxID_YES);  // revert the file?
        }
        if (!geval.alleenLezen) vragen.antwoord(wxID_NO);
        log.wis();
        klik(geval.custom ? ID_VBSCUSTOM : ID_VBSREVERT);
        EXPECT_TRUE(log.bevat("\"kluis.dbso\" is open in another running copy of this program, " +
                              std::string(geval.nietGedaan) + ": close it there first."))
            << log.alles();
        EXPECT_FALSE(log.bevat("was executed with the following results")) << log.alles();
        EXPECT_FALSE(log.bevat("revert was succesful")) << log.alles();
        EXPECT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_EQ(vragen.overgebleven(), 0u);
        sluitVenster();
        sluitApp();

        EXPECT_EQ(a.stap("bevestig"), "bevestigd 0");
        EXPECT_EQ(a.stap("sluit"), "gesloten");
        ++gewijzigd;
        dbtest::RuweVerbinding bestand(pad(db));
        EXPECT_EQ(bestand.getal("select count(*) from KopieWerk"), gewijzigd)
            << "A's change is in the file at the path";
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, AndereKopie, ::testing::Values(DesktopVBS::git, DesktopVBS::svn),
                         clientNaam);
