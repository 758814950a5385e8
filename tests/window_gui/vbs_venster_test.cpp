// The Version Control menu of the main window on a database in a real git
// or svn working copy: commit, update, revert and the custom subcommand
// around closing and reopening the database, the quiet revert when the
// database is closed, and the choice of the client.
#include <sys/stat.h>
#include <unistd.h>

#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "desktop/h/desktopAppBasis.h"
#include "desktop/h/desktopVBS.h"
#include "desktop/platform/modusHerstel.h"
#include "db_omgeving.h"
#include "levend_kind.h"
#include "sqlite_proces.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "tweede_kopie.h"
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
        if (soort == DesktopVBS::svn) {
            svnRepo = std::make_unique<vbstest::SvnRepo>(map.path());
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "1");
            schrijfConfiguratie("/Configuratie/VBS/VBS_SVNPad", "/usr/bin/svn");
        } else {
            repo = std::make_unique<vbstest::GitRepo>(map.path());
            schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
            schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
        }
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
        vastleggen();
        sluitVenster();
        sluitApp();
    }
    // Commits the database file as it stands (and pushes it).
    void vastleggen() {
        if (svnRepo) {
            sh("svn add -q --force " + q(pad(db)));
            sh("svn commit -q -m vast " + q(pad("wc")));
        } else {
            sh("git -C " + q(repo->wc) + " add kluis.dbso");
            sh("git -C " + q(repo->wc) + " commit -q -m vast");
            sh("git -C " + q(repo->wc) + " push -q -u origin main");
        }
    }
    int accounts() { return tel("select count(*) from Accounts"); }
    // Whether the client sees the working file as modified.
    bool gewijzigd() {
        return !(svnRepo ? sh("svn status -q " + q(pad("wc")))
                         : sh("git -C " + q(pad("wc")) + " status --porcelain"))
                    .empty();
    }
    // The file as the repository's newest version holds it.
    std::string vastgelegd() {
        return svnRepo ? sh("svn cat " + q(svnRepo->url + "/kluis.dbso"))
                       : repo->inHead("kluis.dbso");
    }
    // The database file in the read-only mode, for a look at what it holds.
    void openOmTeLezen() {
        if (app->isDBOpen()) app->sluitDB();
        ASSERT_EQ(app->openNieuwPad(wxFileName(pad(db)), true, wxEmptyString), 0) << log.alles();
    }
    // A newer version of the database committed from a second working copy
    // (a table added, the write marker as it was); this working copy stays
    // at the older one.
    void nieuwereVersieBoven(const std::string& tabel = "Boven") {
        std::string ander = pad("ander");
        if (!std::filesystem::exists(ander))
            ander = svnRepo ? svnRepo->checkout("ander") : repo->ander();
        {
            dbtest::RuweVerbinding bestand(ander + "/kluis.dbso");
            ASSERT_EQ(bestand.voerUit("create table " + tabel + "(x)"), 0);
        }
        if (svnRepo) {
            sh("svn commit -q -m boven " + q(ander));
        } else {
            sh("git -C " + q(ander) + " commit -q -am boven");
            sh("git -C " + q(ander) + " push -q");
        }
    }
    // Commits the database with the write marker of a copy of the program
    // that has ended since (as a commit from a terminal while it ran left
    // it); no window left.
    void legMarkeringVast() {
        sessie();
        const uint32_t eigen = app->geefSchrijfMarkering();
        sluit();
        sluitVenster();
        sluitApp();
        uint32_t markering = 0;
        {
            LevendKind weg;
            markering =
                (DesktopAppBasis::geefOSUitMarkering(eigen) << 20) | static_cast<uint32_t>(weg.pid);
        }
        {
            dbtest::RuweVerbinding bestand(pad(db));
            ASSERT_EQ(bestand.voerUit("pragma user_version=" + std::to_string(markering)), 0);
        }
        vastleggen();
    }
    // The questions "already opened in read-write mode" asked so far.
    size_t markeringVragen() const {
        size_t aantal = 0;
        for (const auto& vraag : vragen.gesteld())
            if (vraag.titel == "The database file is already opened in read-write mode.") ++aantal;
        return aantal;
    }
    long long userVersion() {
        dbtest::RuweVerbinding bestand(pad(db));
        return bestand.getal("pragma user_version");
    }
    unsigned modus() {
        struct stat info {};
        EXPECT_EQ(::stat(pad(db).c_str(), &info), 0);
        return info.st_mode & 07777u;
    }
    void zetVeiligeMode() {
        venster->veiligeModeKnop->SetValue(true);
        wxCommandEvent aan(wxEVT_TOGGLEBUTTON, ID_VEILIGMODE);
        aan.SetEventObject(venster->veiligeModeKnop);
        venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(aan);
        ASSERT_TRUE(venster->veiligeModeKnop->GetValue()) << log.alles();
    }

    int soort = DesktopVBS::git;
    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
    std::unique_ptr<vbstest::SvnRepo> svnRepo;
};

// The same on both clients.
class VBSBeide : public VBSVenster, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        soort = GetParam();
        VBSVenster::SetUp();
    }
};

std::string clientNaam(const ::testing::TestParamInfo<int>& info) {
    return info.param == DesktopVBS::svn ? "svn" : "git";
}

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

    // Committed, and the reopened file differs in its write marker alone:
    // the close takes that back and leaves the file as committed.
    sluit();
    EXPECT_EQ(repo->status(), "");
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

    wxString gevraagd = "add kluis.dbso";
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

INSTANTIATE_TEST_SUITE_P(Clients, VBSBeide, ::testing::Values(DesktopVBS::git, DesktopVBS::svn),
                         clientNaam);

// Close decides from the file: a difference in the write marker's header
// bytes alone goes back; accounts kept after a plain backup and log-book
// entries (which leave the database's changed flag alone) stay.
TEST_P(VBSBeide, CloseRevertsTheWriteMarkerAloneAndKeepsEveryOtherChange) {
    maakGecommitteerdeDB();
    sessie();
    EXPECT_TRUE(gewijzigd()) << "the start writes the marker";
    sluit();
    EXPECT_FALSE(gewijzigd()) << log.alles();
    sluitVenster();

    sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    vragen.kiesBestand(pad("kopie.dbso"));
    ASSERT_EQ(app->backupDB(wxEmptyString, false), 0) << log.alles();
    ASSERT_FALSE(app->isVeranderd()) << "a plain backup clears the flag";
    sluit();
    EXPECT_TRUE(gewijzigd());
    openOmTeLezen();
    EXPECT_EQ(accounts(), 2);
    sluitVenster();
    sluitApp();
    vastleggen();

    sessie();
    ASSERT_EQ(app->doeLogMelding("Proefmelding", true), 0) << log.alles();
    ASSERT_EQ(app->commitTransaktie(), 0);
    ASSERT_FALSE(app->isVeranderd());
    sluit();
    EXPECT_TRUE(gewijzigd());
    openOmTeLezen();
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding like '%Proefmelding%'"), 1);
}

// Runs only in the copy that the next test starts: has the file
// SORVEK_KIND_DB open for writing as the program does, until it is killed.
TEST(VBSKopie, DISABLED_HoudtOpen) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    dbtest::houdOpenTotKill();
}

// A file that another running copy of the program has open for writing
// (its locks held, its marker in the file) is never reverted at Close: that
// copy would go on writing into a file the client replaced.
TEST_P(VBSBeide, CloseNeverRevertsAFileAnotherCopyHasOpen) {
    maakGecommitteerdeDB();
    sessie();
    setenv("SORVEK_KIND_DB", pad("wc/kluis.dbso").c_str(), 1);
    TweedeKopie ander("VBSKopie.DISABLED_HoudtOpen");
    unsetenv("SORVEK_KIND_DB");
    ASSERT_TRUE(ander.bezig);
    const uint32_t eigen = app->geefSchrijfMarkering();
    const uint32_t markering = (DesktopAppBasis::geefOSUitMarkering(eigen) << 20) |
                               static_cast<uint32_t>(ander.pid);
    app->zetUserVersion(static_cast<int32_t>(markering));
    sluit();
    EXPECT_TRUE(gewijzigd()) << "the other copy's file stays as it is";
    dbtest::RuweVerbinding bestand(pad("wc/kluis.dbso"));
    EXPECT_EQ(bestand.getal("pragma user_version"), static_cast<long long>(markering));
}

// Runs only in the copy that the next test starts: has the file
// SORVEK_KIND_DB open for writing as the program does, with a change
// pending (SQLite's write lock held), until it is killed.
TEST(VBSKopie, DISABLED_HoudtWijzigingOpen) {
    if (!TweedeKopie::isGestart()) GTEST_SKIP() << "only runs as a started copy";
    std::unique_ptr<dbtest::TestDB> db;
    if (const char* bestand = std::getenv("SORVEK_KIND_DB")) {
        db = std::make_unique<dbtest::TestDB>(wxFileName(wxString::FromUTF8(bestand)), false,
                                              wxString());
        db->neemSchrijverSlot();
        db->zetUserVersion(static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()));
        db->ExecuteUpdate("begin immediate transaction");
        db->ExecuteUpdate("create table Wachtend(x)");
    }
    TweedeKopie::meldKlaar();
    pause();
}

// A commit while another writer (a copy of the program, or another program)
// has a change pending: the file is committed as it stands, which is said,
// and nothing else. The reopening's write marker is no failure: the field
// holds this copy's marker still (its close could not take it out), or the
// marker of the running copy it took over. Before, "database is locked"
// came twice beside "Sorvek VCS commit was succesful.".
TEST_P(VBSBeide, ACommitBesideAnotherWritersPendingChangeSaysOnlyThatItWasMade) {
    maakGecommitteerdeDB();
    const struct {
        const char* naam;
        bool kopie;
    } gevallen[] = {{"a copy of the program", true}, {"another program", false}};
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        ProefVenster& v = sessie();
        ontgrendel();
        const std::string label = std::string("bank ") + geval.naam;
        voegAccountToe(label, "ik", "geheim");
        ASSERT_EQ(app->commitTransaktie(), 0);
        std::unique_ptr<TweedeKopie> kopie;
        std::unique_ptr<sorvektest::SQLiteProces> ander;
        if (geval.kopie) {
            setenv("SORVEK_KIND_DB", pad(db).c_str(), 1);
            kopie = std::make_unique<TweedeKopie>("VBSKopie.DISABLED_HoudtWijzigingOpen");
            unsetenv("SORVEK_KIND_DB");
            ASSERT_TRUE(kopie->bezig);
            vragen.antwoord(wxID_NO);  // the reopening: continue in read-write mode
        } else {
            ander = std::make_unique<sorvektest::SQLiteProces>(pad(db));
            ASSERT_EQ(ander->voerUit("begin immediate"), "ok");
            ASSERT_EQ(ander->voerUit("create table Wachtend(x)"), "ok");
        }
        log.wis();
        klik(ID_VBSCOMMIT);
        EXPECT_TRUE(log.bevat("Sorvek VCS commit was succesful.")) << log.alles();
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        EXPECT_FALSE(log.bevat("locked")) << log.alles();
        EXPECT_EQ(v.status(1), " \"kluis.dbso\" was committed to version control");
        EXPECT_EQ(vragen.overgebleven(), 0u);
        ASSERT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_FALSE(app->isAlleenLezen());
        {
            // The committed file holds what this copy had saved, not the
            // other writer's pending change.
            std::ofstream(pad("vast.dbso"), std::ios::binary) << vastgelegd();
            dbtest::RuweVerbinding vast(pad("vast.dbso"));
            EXPECT_EQ(vast.getal("select count(*) from Accounts where label=='" + label + "'"), 1);
            EXPECT_EQ(vast.getal("select count(*) from sqlite_master where name=='Wachtend'"), 0);
        }
        kopie.reset();
        ander.reset();
        sluit();
        sluitVenster();
        sluitApp();
    }
}

// An update of a file that another running copy of the program has open
// for writing is refused for that reason (that copy would go on in a file
// the client replaced), not for changes of the file's own; the file keeps
// what that copy wrote.
TEST_P(VBSBeide, AnUpdateOfAFileAnotherCopyHasOpenSaysSo) {
    maakGecommitteerdeDB();
    nieuwereVersieBoven();
    ProefVenster& v = sessie();
    setenv("SORVEK_KIND_DB", pad(db).c_str(), 1);
    TweedeKopie ander("VBSKopie.DISABLED_HoudtOpen");
    unsetenv("SORVEK_KIND_DB");
    ASSERT_TRUE(ander.bezig);
    for (const bool bevestigd : {false, true}) {
        SCOPED_TRACE(bevestigd ? "confirmed" : "the session's first, quiet");
        if (bevestigd) vragen.antwoord(wxID_YES);
        vragen.antwoord(wxID_NO);  // the reopening: continue in read-write mode
        log.wis();
        klik(ID_VBSUPDATE);
        ASSERT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_TRUE(
            log.bevat("\"kluis.dbso\" is open in another running copy of this program, so "
                      "it was not updated"))
            << log.alles();
        EXPECT_FALSE(log.bevat("changes of its own")) << log.alles();
        EXPECT_FALSE(log.bevat("commit or revert")) << log.alles();
        EXPECT_FALSE(log.bevat("update was succesful")) << log.alles();
        EXPECT_EQ(v.status(1), " \"kluis.dbso\" was not updated from version control");
        EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 0);
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
}

// Without its private copy of the file no client may write it: an update
// from the window (the quiet revert of its close, then the update itself)
// says so once, and the file stays as it was.
TEST_P(VBSBeide, AnUpdateWithoutTheFilesCopySaysSoOnce) {
    maakGecommitteerdeDB();
    nieuwereVersieBoven();
    const std::string lijst = ModusHerstel::lijstMap();
    std::filesystem::create_directories(lijst);
    ASSERT_EQ(::chmod(lijst.c_str(), 0755), 0) << "open to others: never used";
    ProefVenster& v = sessie();
    log.wis();
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    size_t gezegd = 0;
    for (const auto& regel : log.regels())
        for (size_t plaats = regel.tekst.find("That copy could not be made");
             plaats != std::string::npos;
             plaats = regel.tekst.find("That copy could not be made", plaats + 1))
            ++gezegd;
    EXPECT_EQ(gezegd, 1u) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was not updated from version control");
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 0);
    ::chmod(lijst.c_str(), 0700);
}

// Revert: the reopened database is started as an opened file (views, write
// marker), the list and the collections work, and the texts say so.
TEST_P(VBSBeide, RevertLeavesAWorkingStartedDatabase) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    vragen.antwoord(wxID_YES);
    log.wis();
    klik(ID_VBSREVERT);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS revert was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was reverted to the latest repository version");
    EXPECT_EQ(tel("select count(*) from AccountsZicht where verzameling=='The default collection'"),
              1);
    EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 1);
    EXPECT_EQ(app->geefUserVersion(), static_cast<int32_t>(app->geefSchrijfMarkering()));
}

// A failed update leaves the file as it was, open again in its mode, and
// nothing says it was updated.
TEST_P(VBSBeide, AFailedUpdateReopensInTheOldModeAndSaysItFailed) {
    maakGecommitteerdeDB();
    if (svnRepo)
        sh("mv " + q(pad("repo")) + " " + q(pad("weg")));
    else
        sh("git -C " + q(repo->wc) + " branch -q --unset-upstream");
    ProefVenster& v = sessie(true);
    log.wis();
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(app->isAlleenLezen());
    EXPECT_TRUE(log.bevat("VCS error when updating the database with path \"" + pad(db) + "\""))
        << log.alles();
    EXPECT_FALSE(log.bevat("update was succesful")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was not updated from version control");
    EXPECT_EQ(tel("select count(*) from AccountsZicht"), 1);
}

// A custom command that replaces the file runs on the closed database:
// writes after it reach the file.
TEST_P(VBSBeide, WritesWorkAfterACustomCommandReplacedTheFile) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    v.geefVBS()->zetTekstVraag(
        [this](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
            waarde = svnRepo ? "revert kluis.dbso" : "checkout HEAD kluis.dbso";
            return true;
        });
    klik(ID_VBSCUSTOM);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(accounts(), 1) << "the committed version";
    voegAccountToe("winkel", "ik", "geheim");
    ASSERT_EQ(app->commitTransaktie(), 0) << log.alles();
    sluit();
    openOmTeLezen();
    EXPECT_EQ(tel("select count(*) from Accounts where label=='winkel'"), 1) << log.alles();
}

// A commit in safe mode ends safe mode by the user's answer first; the
// repository gets the kept change without the write marker.
TEST_P(VBSBeide, ACommitInSafeModeStoresTheFileWithoutTheWriteMarker) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    zetVeiligeMode();
    voegAccountToe("bank", "ik", "geheim");
    vragen.antwoord(wxID_YES);  // keep the safe-mode changes?
    klik(ID_VBSCOMMIT);
    EXPECT_TRUE(log.bevat("Sorvek VCS commit was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was committed to version control");
    const std::string inhoud = vastgelegd();
    ASSERT_GT(inhoud.size(), 64u);
    EXPECT_EQ(inhoud.substr(60, 4), std::string(4, '\0')) << "user_version in the repository";
    ASSERT_TRUE(app->isDBOpen());
    EXPECT_EQ(app->geefUserVersion(), static_cast<int32_t>(app->geefSchrijfMarkering()));
    EXPECT_EQ(accounts(), 2);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

// An update over an account added in the program (not committed) while the
// repository holds a newer version: nothing is updated, and everything says
// so, whether the update is the session's first (quiet) or a confirmed one.
// The open database keeps the account, and no conflict or copy of the
// database stays in the working copy.
TEST_P(VBSBeide, AnUpdateOverTheFilesOwnChangeSaysItWasNotUpdated) {
    maakGecommitteerdeDB();
    nieuwereVersieBoven();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    for (const bool bevestigd : {false, true}) {
        SCOPED_TRACE(bevestigd ? "confirmed" : "the session's first, quiet");
        if (bevestigd) vragen.antwoord(wxID_YES);
        log.wis();
        klik(ID_VBSUPDATE);
        ASSERT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_FALSE(log.bevat("update was succesful")) << log.alles();
        EXPECT_TRUE(log.bevat("commit or revert it first")) << log.alles();
        EXPECT_EQ(v.status(1), " \"kluis.dbso\" was not updated from version control");
        EXPECT_EQ(accounts(), 2);
        EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 0);
        for (const std::string& naam : vbstest::bestandenIn(pad("wc")))
            EXPECT_NE(naam.rfind("kluis.dbso.", 0), 0u) << naam << ": a conflict's copy";
        if (svnRepo) {
            EXPECT_EQ(sh("svn status -q " + q(pad(db))).substr(0, 1), "M");
        }
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }

    // Reverted first, as the message says, the file takes the update.
    vragen.antwoord(wxID_YES).antwoord(wxID_YES);
    klik(ID_VBSREVERT);
    log.wis();
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was updated from version control");
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 1);
    EXPECT_EQ(accounts(), 1);
}

// A committed version that carries a write marker (committed while a copy
// of the program had the file open) is never brought back by Close: the
// file keeps the marker 0 the close left, so later starts ask nothing.
TEST_P(VBSBeide, CloseNeverBringsBackACommittedWriteMarker) {
    maakGecommitteerdeDB();
    legMarkeringVast();

    vragen.antwoord(wxID_NO);  // continue opening in read-write mode
    sessie();
    ASSERT_EQ(markeringVragen(), 1u) << log.alles();
    sluit();
    sluitVenster();
    EXPECT_EQ(userVersion(), 0);
    EXPECT_TRUE(gewijzigd()) << "left for the user to commit";

    sessie();
    EXPECT_EQ(markeringVragen(), 1u) << "asked again";
    EXPECT_FALSE(app->isAlleenLezen());
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

// The confirmation (or the custom text) comes before safe mode is ended: a
// declined operation leaves safe mode and its change as they were, and asks
// nothing more.
TEST_F(VBSVenster, ADeclinedOperationLeavesSafeModeAlone) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    klik(ID_VBSCOMMIT);  // the session's first operation: quiet; later ones ask
    ASSERT_TRUE(log.bevat("Sorvek VCS commit was succesful.")) << log.alles();
    zetVeiligeMode();
    voegAccountToe("winkel", "ik", "geheim");
    v.geefVBS()->zetTekstVraag(
        [](wxWindow*, const wxString&, const wxString&, wxString&) { return false; });
    for (const int id : {ID_VBSCOMMIT, ID_VBSUPDATE, ID_VBSREVERT, ID_VBSCUSTOM}) {
        SCOPED_TRACE(id);
        const size_t gesteld = vragen.gesteld().size();
        if (id != ID_VBSCUSTOM) vragen.antwoord(wxID_NO);
        klik(id);
        EXPECT_EQ(vragen.gesteld().size(), gesteld + (id != ID_VBSCUSTOM ? 1u : 0u)) << log.alles();
        if (id != ID_VBSCUSTOM) {
            EXPECT_EQ(vragen.gesteld().back().titel, "Confirm");
        }
        EXPECT_TRUE(v.veiligeModeKnop->GetValue());
        EXPECT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
        EXPECT_EQ(accounts(), 3);
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
}

// The file of a committed version with a write marker differs from it, after
// the close, in the marker alone: that is no change of its own. Update
// brings the newer versions (the session's first, quiet, and a confirmed
// one), and the close leaves marker 0.
TEST_P(VBSBeide, AnUpdateTakesTheNewerVersionOverACommittedWriteMarker) {
    maakGecommitteerdeDB();
    legMarkeringVast();
    nieuwereVersieBoven();
    vragen.antwoord(wxID_NO);  // continue opening in read-write mode
    ProefVenster& v = sessie();
    ASSERT_EQ(markeringVragen(), 1u) << log.alles();

    // The newer version carries the committed marker too: its reopening
    // asks as every opening of it does.
    vragen.antwoord(wxID_NO);
    log.wis();
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(v.status(1), " \"kluis.dbso\" was updated from version control");
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 1);
    EXPECT_EQ(accounts(), 1);
    EXPECT_FALSE(app->isAlleenLezen());

    nieuwereVersieBoven("Verder");
    vragen.antwoord(wxID_YES).antwoord(wxID_NO);
    log.wis();
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_TRUE(log.bevat("Sorvek VCS update was succesful.")) << log.alles();
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Verder'"), 1);
    EXPECT_EQ(markeringVragen(), 3u);
    EXPECT_EQ(vragen.overgebleven(), 0u);

    sluit();
    EXPECT_EQ(userVersion(), 0);
}

// The clients write the file with the process's umask: revert, update and
// the quiet revert of the close leave it private (0600) all the same.
TEST_P(VBSBeide, VersionControlKeepsTheDatabasePrivate) {
    const mode_t vorigeUmask = ::umask(022);
    maakGecommitteerdeDB();
    ASSERT_EQ(modus(), 0600u);
    nieuwereVersieBoven();
    sessie();
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    vragen.antwoord(wxID_YES);
    klik(ID_VBSREVERT);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(accounts(), 1);
    EXPECT_EQ(modus(), 0600u) << "revert";

    vragen.antwoord(wxID_YES);
    klik(ID_VBSUPDATE);
    ASSERT_TRUE(app->isDBOpen()) << log.alles();
    EXPECT_EQ(tel("select count(*) from sqlite_master where name=='Boven'"), 1);
    EXPECT_EQ(modus(), 0600u) << "update";

    sluit();
    EXPECT_FALSE(gewijzigd()) << "the quiet revert ran";
    EXPECT_EQ(modus(), 0600u) << "the quiet revert of the close";
    EXPECT_EQ(vragen.overgebleven(), 0u);
    ::umask(vorigeUmask);
}

// A commit whose hook starts another writer that holds the file in the
// middle of its commit (SQLite's locks, a page its header counts not written
// yet) until told: the file is left as it is, and the reopening right after
// says that another program is using it and what to do, never that the file
// is damaged or must be repaired. Once that writer has completed, the file
// opens whole with every account, and the copy goes.
TEST_F(VBSVenster, AReopeningBesideAWriterThatHoldsTheFileSaysItIsBusy) {
    maakGecommitteerdeDB();
    ProefVenster& v = sessie();
    app->zetWachttijd(50);
    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");
    const std::string schrijver = pad("schrijver.py");
    vbstest::schrijf(schrijver,
                     "import fcntl, os, sys, time\n"
                     "os.closerange(3, 65536)\n"  // another program: nothing of the client's
                     "db, klaar, los, gedaan = sys.argv[1:5]\n"
                     "fd = os.open(db, os.O_RDWR)\n"
                     "fcntl.lockf(fd, fcntl.LOCK_EX, 1, 0x40000000)\n"
                     "fcntl.lockf(fd, fcntl.LOCK_EX, 510, 0x40000002)\n"
                     "grootte = os.fstat(fd).st_size\n"
                     "laatste = os.pread(fd, 4096, grootte - 4096)\n"
                     "os.ftruncate(fd, grootte - 4096)\n"
                     "open(klaar, 'w').close()\n"
                     "while not os.path.exists(los):\n"
                     "    time.sleep(0.01)\n"
                     "os.pwrite(fd, laatste, grootte - 4096)\n"
                     "os.close(fd)\n"
                     "open(gedaan, 'w').close()\n");
    const std::string hook = repo->wc + "/.git/hooks/pre-commit";
    vbstest::schrijf(hook, "#!/bin/sh\nsetsid python3 " + q(schrijver) + " " + q(pad(db)) + " " +
                               q(pad("klaar")) + " " + q(pad("los")) + " " + q(pad("gedaan")) +
                               " </dev/null >/dev/null 2>&1 &\nwhile [ ! -e " + q(pad("klaar")) +
                               " ]; do sleep 0.01; done\n");
    ::chmod(hook.c_str(), 0700);

    klik(ID_VBSCOMMIT);
    EXPECT_TRUE(log.bevat("Sorvek VCS commit was succesful.")) << log.alles();
    EXPECT_TRUE(log.bevat("another program is using it")) << log.alles();
    EXPECT_TRUE(log.bevat("Nothing is wrong with the file")) << log.alles();
    for (const char* onwaar : {"must be repaired", "could not be opened again", "damaged",
                               "Error starting the database", "not succesful"})
        EXPECT_FALSE(log.bevat(onwaar)) << onwaar << "\n" << log.alles();
    EXPECT_NE(v.status().Find("another program is using it"), wxNOT_FOUND) << v.status();
    EXPECT_FALSE(app->isDBOpen());

    vbstest::schrijf(pad("los"), "");
    for (int i = 0; i < 6000 && !std::filesystem::exists(pad("gedaan")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(pad("gedaan"))) << "the writer did not end";
    openOmTeLezen();
    EXPECT_EQ(accounts(), 2);
    EXPECT_EQ(vbstest::bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}
