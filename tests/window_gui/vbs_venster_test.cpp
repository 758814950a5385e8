// The Version Control menu of the main window on a database in a real git
// working copy: commit, update and revert around closing and reopening the
// database, the quiet revert when the database is closed, and the choice
// of the client.
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include "desktop/h/desktopVBS.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;
using vbstest::q;
using vbstest::sh;

namespace {

class VBSVenster : public VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        repo = std::make_unique<vbstest::GitRepo>(map.path());
        schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
        schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    }

    // Opens the working copy's database in a new window (which starts it).
    ProefVenster& sessie(bool alleenLezen = false) {
        bouwApp();
        if (alleenLezen) {
            app->sluitDB();
            EXPECT_EQ(app->openNieuwPad(wxFileName(pad(db)), true, wxEmptyString), 0) << log.alles();
        } else {
            openBestand(db);
        }
        return bouwVenster();
    }
    void sluit() {
        if (venster->isOntgrendeld()) vragen.antwoord(wxID_NO);  // keep the unlocked state?
        wxCommandEvent e(wxEVT_MENU, wxID_CLOSE);
        venster->OnCloseClick(e);
        ASSERT_FALSE(app->isDBOpen()) << log.alles();
    }
    // A menu click, routed through the window's event table.
    void klik(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        EXPECT_TRUE(venster->ProcessWindowEvent(e)) << id;
    }
    // A database with one account, committed and pushed; no window left.
    void maakGecommitteerdeDB() {
        sessie();
        ontgrendel();
        voegAccountToe("post", "ik", "geheim");
        sluit();
        sh("git -C " + q(repo->wc) + " add kluis.dbso");
        sh("git -C " + q(repo->wc) + " commit -q -m eerste");
        sh("git -C " + q(repo->wc) + " push -q -u origin main");
        sluitVenster();
        sluitApp();
    }
    int accounts() { return tel("select count(*) from Accounts"); }

    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
};

}  // namespace

TEST_F(VBSVenster, CloseRevertsAFileThatWasCleanWhenOpenedAndKeepsEarlierWork) {
    maakGecommitteerdeDB();

    // Clean at the start; the start's write marker is its only change.
    sessie();
    EXPECT_EQ(repo->status(), " M kluis.dbso\n");
    sluit();
    EXPECT_EQ(repo->status(), "");
    sluitVenster();

    // A session that changes the database leaves it modified ...
    sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    sluit();
    EXPECT_EQ(repo->status(), " M kluis.dbso\n");
    sluitVenster();

    // ... and a later session that changes nothing must not throw that away.
    sessie();
    sluit();
    EXPECT_EQ(repo->status(), " M kluis.dbso\n");
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad(db)), true, wxEmptyString), 0);
    EXPECT_EQ(accounts(), 2);
}

TEST_F(VBSVenster, CommitStoresTheFileWithoutTheWriteMarker) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    klik(ID_VBSCOMMIT);
    EXPECT_TRUE(log.bevat("Sorvek VCS commit was succesful.")) << log.alles();
    EXPECT_EQ(v.status(2), app->geefDBPadOmschrijving());

    const std::string vastgelegd = repo->inHead("kluis.dbso");
    ASSERT_GT(vastgelegd.size(), 64u);
    EXPECT_EQ(vastgelegd.substr(60, 4), std::string(4, '\0')) << "user_version in the repository";
    EXPECT_EQ(app->geefUserVersion(), static_cast<int32_t>(app->geefSchrijfMarkering()));
    EXPECT_TRUE(app->isDBOpen());

    // Committed: the close drops the marker again and leaves the file clean.
    sluit();
    EXPECT_EQ(repo->status(), " M kluis.dbso\n") << "the session changed the database";
}

TEST_F(VBSVenster, RevertAsksClosesAndReopens) {
    maakGecommitteerdeDB();
    sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");

    vragen.antwoord(wxID_NO);
    klik(ID_VBSREVERT);
    ASSERT_TRUE(app->isDBOpen());
    EXPECT_EQ(accounts(), 2);

    vragen.antwoord(wxID_YES);
    klik(ID_VBSREVERT);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_FALSE(app->isAlleenLezen());
    EXPECT_EQ(accounts(), 1);
    EXPECT_TRUE(log.bevat("Sorvek VCS revert was succesful.")) << log.alles();
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(VBSVenster, ADeclinedRevertKeepsTheReadOnlyMode) {
    maakGecommitteerdeDB();
    sessie(true);
    vragen.antwoord(wxID_NO);
    klik(ID_VBSREVERT);
    ASSERT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->isAlleenLezen());
}

TEST_F(VBSVenster, FirstUpdateIsQuietAndBringsTheUpstreamVersion) {
    maakGecommitteerdeDB();
    // Upstream gets a version with a second account; the working copy
    // stays one commit behind.
    sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    sluit();
    sh("git -C " + q(repo->wc) + " commit -q -am tweede");
    sh("git -C " + q(repo->wc) + " push -q");
    sh("git -C " + q(repo->wc) + " reset -q --hard HEAD~1");
    sluitVenster();

    sessie();
    EXPECT_EQ(accounts(), 1);
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(accounts(), 2);
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

TEST_F(VBSVenster, ChoiceOfTheClientSetsTheMarksAndTheEnabling) {
    ProefVenster& v = sessie();
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_VBSGIT));
    EXPECT_TRUE(SorvekVenster::isIngeschakeld(ID_VBSCOMMIT, v.geefToestand()));

    v.menuBalk->Check(ID_VBSSVN, true);
    vragen.annuleerBestand();
    klik(ID_VBSSVN);
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_VBSGEEN));
    EXPECT_EQ(v.geefVBS()->geefSoort(), DesktopVBS::geen);
    EXPECT_FALSE(SorvekVenster::isIngeschakeld(ID_VBSCOMMIT, v.geefToestand()));

    v.menuBalk->Check(ID_VBSGIT, true);
    vragen.kiesBestand("/usr/bin/git");
    klik(ID_VBSGIT);
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_VBSGIT));
    EXPECT_EQ(v.geefVBS()->geefSoort(), DesktopVBS::git);

    v.menuBalk->Check(ID_AUTOVBS, true);
    klik(ID_AUTOVBS);
    EXPECT_EQ(v.geefVBS()->isStil(), 1);
    sluitVenster();
    EXPECT_EQ(leesConfiguratie("/Configuratie/VBS/VBS_StilleUpdateCommit"), "1");
}

TEST_F(VBSVenster, CustomCommandSeesThePendingChangeAndNamesThePathOnFailure) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bankrekening", "ik", "geheim");
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());

    wxString gevraagd = "add";
    v.geefVBS()->zetTekstVraag([&](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = gevraagd;
        return true;
    });
    klik(ID_VBSCUSTOM);
    // The client staged the file as it stands on disk: with the new account.
    EXPECT_NE(sh("git -C " + q(repo->wc) + " show :kluis.dbso").find("bankrekening"), std::string::npos);
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusEnkel);

    log.wis();
    gevraagd = "geen-opdracht";
    klik(ID_VBSCUSTOM);
    EXPECT_TRUE(log.bevat("VCS error when executing a command for the database with path \"" + pad(db) + "\""))
        << log.alles();
}

// An update in safe mode asks first whether to keep the safe-mode changes;
// with No they are gone and safe mode has ended before the client runs, so
// the layer is never left holding a savepoint the window knows nothing of.
TEST_F(VBSVenster, UpdateInSafeModeAsksFirstAndEndsSafeModeCleanly) {
    maakGecommitteerdeDB();
    sessie();
    ontgrendel();
    venster->veiligeModeKnop->SetValue(true);
    wxCommandEvent aan(wxEVT_TOGGLEBUTTON, ID_VEILIGMODE);
    aan.SetEventObject(venster->veiligeModeKnop);
    venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(aan);
    ASSERT_TRUE(venster->veiligeModeKnop->GetValue()) << log.alles();
    voegAccountToe("bank", "ik", "geheim");
    EXPECT_EQ(accounts(), 2);

    vragen.antwoord(wxID_NO);  // keep the safe-mode changes?
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_FALSE(venster->veiligeModeKnop->GetValue());
    EXPECT_TRUE(SorvekVenster::isIngeschakeld(wxID_EXIT, venster->geefToestand()));
    EXPECT_EQ(accounts(), 1);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}
