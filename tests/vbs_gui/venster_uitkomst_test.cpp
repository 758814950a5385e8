// What the Version Control menu of the main window says when there is no
// file to work on, and when the reopening after an update is cancelled.
#include <wx/menu.h>

#include <filesystem>

#include "db_omgeving.h"
#include "desktop/h/desktopAppBasis.h"
#include "desktop/h/desktopVBS.h"
#include "levend_kind.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "vbs_omgeving.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;
using vbstest::q;
using vbstest::sh;

namespace {

class VBSUitkomst : public VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        repo = std::make_unique<vbstest::GitRepo>(map.path());
        schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
        schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    }
    void klik(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        EXPECT_TRUE(venster->ProcessWindowEvent(e)) << id;
    }
    const std::string db = "wc/kluis.dbso";
    std::unique_ptr<vbstest::GitRepo> repo;
};

}  // namespace

// The commands follow the chosen client, not the database: with none open
// they stay enabled, say that no database is open and run nothing.
TEST_F(VBSUitkomst, WithNoDatabaseOpenTheCommandsSaySo) {
    bouwApp();
    app->sluitDB();
    bouwVenster();
    venster->geefVBS()->zetTekstVraag(
        [](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
            waarde = "status";
            return true;
        });
    const struct {
        int id;
        const char* naam;
    } commandos[] = {{ID_VBSSTATUS, "status"},
                     {ID_VBSUPDATE, "update"},
                     {ID_VBSCOMMIT, "commit"},
                     {ID_VBSREVERT, "revert"},
                     {ID_VBSCUSTOM, "custom"}};
    for (const auto& commando : commandos) {
        SCOPED_TRACE(commando.naam);
        EXPECT_TRUE(SorvekVenster::isIngeschakeld(commando.id, venster->geefToestand()));
        log.wis();
        klik(commando.id);
        EXPECT_TRUE(
            log.bevat("No database is open, so there is no file for version control to work on."))
            << log.alles();
        EXPECT_FALSE(log.bevat("not a Git controlled directory")) << log.alles();
        EXPECT_FALSE(log.bevat("\"\"")) << "an empty path named\n" << log.alles();
        EXPECT_TRUE(vragen.gesteld().empty()) << "nothing asked, no file chosen";
        EXPECT_FALSE(app->isDBOpen());
    }
}

// An update whose reopening the user cancels at the question about another
// copy's write marker (the newer version carries one): the file is updated
// and closed, and the status and the log say both.
TEST_F(VBSUitkomst, AnUpdateWhoseReopeningIsCancelledSaysWhatHappened) {
    bouwApp();
    openBestand(db);
    bouwVenster();  // its start makes the schema
    const uint32_t eigen = app->geefSchrijfMarkering();
    sluitVenster();
    app->sluitDB();
    sh("git -C " + q(repo->wc) + " add kluis.dbso");
    sh("git -C " + q(repo->wc) + " commit -q -m vast");
    sh("git -C " + q(repo->wc) + " push -q -u origin main");
    // Upstream: a newer version with the marker of a copy that ran when it
    // was committed.
    const std::string ander = repo->ander();
    uint32_t markering = 0;
    {
        LevendKind weg;
        markering =
            (DesktopAppBasis::geefOSUitMarkering(eigen) << 20) | static_cast<uint32_t>(weg.pid);
    }
    {
        dbtest::RuweVerbinding bestand(ander + "/kluis.dbso");
        ASSERT_EQ(bestand.voerUit("create table Boven(x)"), 0);
        ASSERT_EQ(bestand.voerUit("pragma user_version=" + std::to_string(markering)), 0);
    }
    sh("git -C " + q(ander) + " commit -q -am boven");
    sh("git -C " + q(ander) + " push -q");

    openBestand(db);
    bouwVenster();
    vragen.antwoord(wxID_CANCEL);  // "already opened in read-write mode"
    log.wis();
    klik(ID_VBSUPDATE);

    EXPECT_FALSE(app->isDBOpen());
    ASSERT_EQ(vragen.overgebleven(), 0u) << log.alles();
    EXPECT_EQ(vragen.gesteld().back().titel,
              "The database file is already opened in read-write mode.");
    {
        dbtest::RuweVerbinding bestand(pad(db), true);
        EXPECT_EQ(bestand.getal("select count(*) from sqlite_master where name = 'Boven'"), 1)
            << "the newer version";
    }
    const std::string status = venster->status(1).utf8_string();
    EXPECT_NE(status.find("was updated from version control"), std::string::npos) << status;
    EXPECT_NE(status.find("The database was not opened again, because its opening was cancelled."),
              std::string::npos)
        << status;
    EXPECT_TRUE(
        log.bevat("was updated from version control. The database was not opened again, because "
                  "its opening was cancelled."))
        << log.alles();
    EXPECT_FALSE(log.bevat("not succesful")) << log.alles();
    EXPECT_EQ(venster->status(2), "No database in use");
}
