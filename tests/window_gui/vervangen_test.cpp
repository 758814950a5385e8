// A database file in a real git or svn working copy that another program
// would replace, or has replaced, under a copy of the program that has it
// open with a change pending: a client run from the window is refused while
// another running copy has the file open, and a checkout run from outside is
// noticed at the next commit, write or activation of the window, which
// keeps the work beside the file and offers the file now at the path.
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
        // Beside another copy's pending change SQLite answers busy at once.
        app->zetWachttijd(50);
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

namespace {

// What brings a replaced file to light, and the answer to the offer of the
// file now at the path.
struct Aanleiding {
    const char* naam;
    int antwoord;
};

class BuitenVervangen : public Werkkopie, public ::testing::WithParamInterface<Aanleiding> {};

std::string aanleidingNaam(const ::testing::TestParamInfo<Aanleiding>& info) {
    return info.param.naam;
}

}  // namespace

// A copy with an added account not yet committed; a checkout run from
// outside puts the committed version at the path. At the copy's next
// commit, write or activation it commits nothing, claims no success, saves
// what it held with the pending account beside the file (0600, no write
// marker) and says where, then offers the file now at the path. Yes opens
// that file (the in-use lock and the write marker go with it); No and
// Escape keep the window on the old file, and the new one stays as the
// checkout left it.
TEST_P(BuitenVervangen, ACheckoutFromOutsideIsNoticedAndTheWorkKeptBesideTheFile) {
    const Aanleiding aanleiding = GetParam();
    maakRepo(DesktopVBS::git);
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());
    zetVastgelegdeTerug();
    ASSERT_FALSE(gewijzigd());
    log.wis();
    vragen.antwoord(aanleiding.antwoord);

    const std::string naam = aanleiding.naam;
    if (naam == "Commit") {
        klik(ID_COMMITDATABASE);
    } else if (naam == "write") {
        // The store's write of the Add command, then the window's idle pass
        // while it is in front.
        AccountRecord account("The default collection", "winkel", "ik", "geheim", wxEmptyString,
                              "https://example.org", wxEmptyString, false,
                              wxDateTime(20, wxDateTime::Jun, 2024));
        ASSERT_EQ(app->versleutel(account), 0);
        EXPECT_NE(app->voegToe(account, true), 0);
        EXPECT_TRUE(log.bevat("\"winkel:ik\": The file")) << log.alles();
        EXPECT_TRUE(log.bevat(", so this change was not made.")) << log.alles();
        EXPECT_TRUE(v.volgVervangen());
    } else {
        wxActivateEvent actief(wxEVT_ACTIVATE, true);
        v.GetEventHandler()->ProcessEvent(actief);
        app->ProcessPendingEvents();
    }

    EXPECT_TRUE(
        log.bevat("\"" + pad(db) + "\" was replaced by another program since it was opened here"))
        << log.alles();
    const std::vector<std::string> kopieen = bewaard();
    ASSERT_EQ(kopieen.size(), 1u) << log.alles();
    const std::string& kopie = kopieen.front();
    EXPECT_TRUE(log.bevat("with its change not yet committed, was saved as \"" + kopie + "\""))
        << log.alles();
    for (const char* onwaar : {"readonly database", "disk I/O error", "is lost", "committed."})
        EXPECT_FALSE(log.bevat(onwaar)) << log.alles();
    EXPECT_EQ(
        v.status(1).find(aanleiding.antwoord == wxID_YES ? "The file now at the path was opened."
                                                         : "Nothing is committed any more"),
        0u)
        << v.status(1);
    {
        struct stat info {};
        ASSERT_EQ(::stat(kopie.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777u, 0600u);
        dbtest::RuweVerbinding bewaardBestand(kopie);
        EXPECT_EQ(bewaardBestand.teksten("select label from Accounts order by label"),
                  (std::vector<std::string>{"bank", "post"}));
        EXPECT_EQ(bewaardBestand.getal("pragma user_version"), 0);
    }
    ASSERT_EQ(vragen.overgebleven(), 0u) << "the offer of the file at the path";
    EXPECT_EQ(vragen.gesteld().back().titel, "The database file was replaced");
    EXPECT_NE(vragen.gesteld().back().tekst.find(kopie), std::string::npos);

    const std::string pad_ = pad(db);
    if (aanleiding.antwoord == wxID_YES) {
        ASSERT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_FALSE(app->isVervangen());
        EXPECT_EQ(InGebruikSlot::geefStand(pad_), InGebruikSlot::Stand::gehouden);
        EXPECT_EQ(app->geefUserVersion(), static_cast<int32_t>(app->geefSchrijfMarkering()));
        EXPECT_EQ(tel("select count(*) from Accounts"), 1) << "the committed version";
        EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 1);
    } else {
        EXPECT_TRUE(app->isVervangen());
        EXPECT_EQ(InGebruikSlot::geefStand(pad_), InGebruikSlot::Stand::vrij)
            << "the lock stays with the file open here";
        sluitVenster();
        sluitApp();
        EXPECT_FALSE(gewijzigd()) << "nothing was written into the file at the path";
    }
}

INSTANTIATE_TEST_SUITE_P(Aanleidingen, BuitenVervangen,
                         ::testing::Values(Aanleiding{"Commit", wxID_YES},
                                           Aanleiding{"write", wxID_NO},
                                           Aanleiding{"activation", wxID_CANCEL}),
                         aanleidingNaam);

namespace {

class EindeNaVervangen : public Werkkopie, public ::testing::WithParamInterface<bool> {};

}  // namespace

// The end of the program, by Exit or by a request from outside (a signal,
// a logout), is where a checkout from outside is first noticed: the work is
// kept beside the file, and the program ends as asked. Nothing says the
// change would be lost, and nothing is written into the file at the path.
TEST_P(EindeNaVervangen, TheWorkIsKeptBesideTheFileAndTheProgramEnds) {
    const bool verzoek = GetParam();
    maakRepo(DesktopVBS::git);
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    zetVastgelegdeTerug();
    log.wis();
    const size_t eerder = vragen.gesteld().size();
    // An offer of the file at the path is declined: the program ends.
    vragen.antwoord(wxID_NO);
    if (verzoek) {
        EXPECT_TRUE(v.sluitOpVerzoek()) << log.alles();
    } else {
        klik(wxID_EXIT);
    }
    EXPECT_TRUE(app->IsScheduledForDestruction(&v)) << log.alles();
    EXPECT_FALSE(app->isDBOpen()) << log.alles();
    for (size_t i = eerder; i < vragen.gesteld().size(); ++i)
        EXPECT_EQ(vragen.gesteld()[i].titel.find("cannot be closed"), std::string::npos)
            << vragen.gesteld()[i].tekst;
    for (const char* onwaar : {"its last change would be lost", "is lost", "committed."})
        EXPECT_FALSE(log.bevat(onwaar)) << log.alles();
    const std::vector<std::string> kopieen = bewaard();
    ASSERT_EQ(kopieen.size(), 1u) << log.alles();
    EXPECT_TRUE(log.bevat(kopieen.front())) << log.alles();
    {
        dbtest::RuweVerbinding bewaardBestand(kopieen.front());
        EXPECT_EQ(bewaardBestand.teksten("select label from Accounts order by label"),
                  (std::vector<std::string>{"bank", "post"}));
    }
    sluitVenster();
    sluitApp();
    EXPECT_FALSE(gewijzigd()) << "nothing was written into the file at the path";
}

INSTANTIATE_TEST_SUITE_P(Einde, EindeNaVervangen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& geval) {
                             return std::string(geval.param ? "Verzoek" : "Exit");
                         });
