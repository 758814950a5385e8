// A request from outside to end the program (a signal, a logout) closes
// through the window as Exit does, asking nothing: safe mode's changes and
// a memory database's accounts are kept, the write marker is taken back,
// and a change that cannot be committed keeps the program open with its
// database.
#include <sys/stat.h>

#include <wx/dir.h>

#include "db_omgeving.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

class SluitVerzoek : public VensterTest {
protected:
    // The questions asked since the count `vanaf`, for a failure's message.
    std::string gesteld(size_t vanaf) const {
        std::string titels;
        for (size_t i = vanaf; i < vragen.gesteld().size(); ++i)
            titels += "\"" + vragen.gesteld()[i].titel + "\" ";
        return titels;
    }
    void opdracht(int id) {
        wxCommandEvent klik(wxEVT_MENU, id);
        venster->ProcessWindowEvent(klik);
    }
};

}  // namespace

TEST_F(SluitVerzoek, SafeModesChangesAreKeptAndTheMarkerTakenBack) {
    bouwApp();
    openBestand("veilig.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    opdracht(sorvekvenster::ID_VEILIGMODE);
    ASSERT_EQ(app->geefTransaktieModus(), SQLite3Basis::modusSavepoints);
    voegAccountToe("veilig", "ik", "1");

    const size_t eerder = vragen.gesteld().size();
    EXPECT_TRUE(v.sluitOpVerzoek());
    EXPECT_TRUE(app->IsScheduledForDestruction(&v));
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(vragen.gesteld().size(), eerder) << gesteld(eerder);
    dbtest::RuweVerbinding bestand(pad("veilig.dbso"));
    EXPECT_EQ(bestand.getal("select count(*) from Accounts where label='veilig'"), 1);
    EXPECT_EQ(bestand.getal("pragma user_version"), 0);
}

TEST_F(SluitVerzoek, AMemoryDatabaseGoesIntoAFileOfItsOwnThatTheNextStartOpens) {
    bouwApp();  // the configured memory database
    app->zetLaatsteDataPad(wxFileName::DirName(wxString::FromUTF8(map.path())));
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("enige", "ik", "1");

    const size_t eerder = vragen.gesteld().size();
    EXPECT_TRUE(v.sluitOpVerzoek());
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(vragen.gesteld().size(), eerder) << gesteld(eerder);
    wxArrayString gevonden;
    wxDir::GetAllFiles(wxString::FromUTF8(map.path()), &gevonden, "Sorvek memory database *.dbso",
                       wxDIR_FILES);
    ASSERT_EQ(gevonden.size(), 1u) << log.alles();
    const std::string bewaard = gevonden[0].utf8_string();
    EXPECT_TRUE(log.bevat(bewaard)) << log.alles();
    struct stat info {};
    ASSERT_EQ(::stat(bewaard.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
    {
        dbtest::RuweVerbinding bestand(bewaard);
        EXPECT_EQ(bestand.getal("select count(*) from Accounts where label='enige'"), 1);
    }
    sluitVenster();
    sluitApp();
    EXPECT_EQ(leesConfiguratie("/Configuratie/Database/DBPad"), gevonden[0]);
}

TEST_F(SluitVerzoek, AChangeThatCannotBeCommittedKeepsTheProgramOpen) {
    bouwApp();
    openBestand("vast.dbso");
    app->zetWachttijd(50);
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("vast", "ik", "1");
    v.verversLijst();
    dbtest::RuweVerbinding ander(pad("vast.dbso"));
    ASSERT_EQ(ander.voerUit("begin; select count(*) from Accounts;"), 0);

    const size_t eerder = vragen.gesteld().size();
    EXPECT_FALSE(v.sluitOpVerzoek());
    EXPECT_FALSE(app->IsScheduledForDestruction(&v));
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 1);
    EXPECT_TRUE(v.status().Contains("could not be committed")) << v.status();
    EXPECT_EQ(vragen.gesteld().size(), eerder) << gesteld(eerder);

    // Once the other process lets go, the next request closes and keeps it.
    ander.voerUit("commit");
    EXPECT_TRUE(v.sluitOpVerzoek()) << log.alles();
    EXPECT_FALSE(app->isDBOpen());
    EXPECT_EQ(ander.getal("select count(*) from Accounts where label='vast'"), 1);
}
