// The cross-process write marker: the check at the start of a database, with
// another process's marker put there by a second connection and the
// question answered from a script, and the clearing at close.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/frame.h>

#include "db_app.h"
#include "db_omgeving.h"
#include "geschreven_vragen.h"
#include "log_capture.h"
#include "proef_basis.h"

#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

using dbtest::RuweVerbinding;

namespace {

class SchrijfSlot : public testing::Test {
protected:
    void SetUp() override {
        bestand = map.file("gedeeld.dbso");
        RuweVerbinding(bestand).voerUit("create table t(x)");
        bewaardeConfiguratie()->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(bestand));
        app = std::make_unique<DBAppHouder>();
        (*app)->openGeconfigureerdeDB(wxString());
        ASSERT_TRUE((*app)->isDBOpen());
        venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
        (*app)->zetHoofdVenster(venster, false);
        eigen = static_cast<int32_t>((*app)->geefSchrijfMarkering());
    }
    void TearDown() override {
        app.reset();
        venster->Destroy();
    }
    long long opgeslagen() { return RuweVerbinding(bestand).getal("pragma user_version"); }
    void zetAnder(long long markering) {
        RuweVerbinding(bestand).voerUit("pragma user_version=" + std::to_string(markering));
    }
    ProefDBApp& db() { return **app; }

    sorvektest::TempDir map;
    std::string bestand;
    std::unique_ptr<DBAppHouder> app;
    wxFrame* venster = nullptr;
    int32_t eigen = 0;
};

const long long linuxMarkering = (64LL << 20) | 300;

}  // namespace

TEST_F(SchrijfSlot, OwnMarkerIsTheLayersMarker) {
    EXPECT_EQ(static_cast<uint32_t>(eigen), SQLite3Basis::geefEigenSchrijfMarkering());
    const SQLite3SchrijfMarkering gelezen = SQLite3SchrijfMarkering::decodeer(static_cast<uint32_t>(eigen));
    EXPECT_EQ(gelezen.osNaam, "Linux");
    EXPECT_EQ(gelezen.procesId, static_cast<uint32_t>(getpid()));
}

TEST_F(SchrijfSlot, NoMarkerOrTheOwnOneNeedsNoQuestion) {
    sorvektest::GeschrevenVragen vragen;
    EXPECT_EQ(db().startDatabase(), 0);
    EXPECT_EQ(opgeslagen(), eigen);
    db().sluitDB();
    EXPECT_EQ(opgeslagen(), 0) << "the owner clears it at close";

    zetAnder(eigen);  // this very process, left behind by a crash
    ASSERT_EQ(db().open(false, wxString()), 0);
    EXPECT_EQ(db().controleerSchrijfSlot(), 0);
    EXPECT_EQ(db().geefStatus(), SQLite3Basis::statusOk);
    EXPECT_TRUE(vragen.gesteld().empty());
    EXPECT_FALSE(db().heeftOpenTransaktie()) << "the check leaves no transaction behind";
}

TEST_F(SchrijfSlot, AReadOnlyDatabaseIsNeitherCheckedNorMarked) {
    zetAnder(linuxMarkering);
    db().sluitDB();
    ASSERT_EQ(db().open(true, wxString()), 0);
    sorvektest::GeschrevenVragen vragen;
    EXPECT_EQ(db().controleerSchrijfSlot(), 0);
    EXPECT_TRUE(vragen.gesteld().empty());
    db().sluitDB();
    EXPECT_EQ(opgeslagen(), linuxMarkering);
}

TEST_F(SchrijfSlot, TheQuestionNamesTheOtherProcess) {
    zetAnder(linuxMarkering);
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_CANCEL);
    EXPECT_EQ(db().controleerSchrijfSlot(), 2);
    ASSERT_EQ(vragen.gesteld().size(), 1u);
    const auto& vraag = vragen.gesteld()[0];
    EXPECT_EQ(vraag.ouder, venster);
    EXPECT_EQ(vraag.titel, "The database file is already opened in read-write mode.");
    EXPECT_EQ(vraag.stijl, wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION | wxCENTRE);
    EXPECT_EQ(vraag.tekst, "Database \"" + bestand +
                               "\" is already opened in read-write mode on another computer running Linux with "
                               "process ID 300 .\nThis could lead to temporary lock-ups for you or the other "
                               "process.\n\nWhat would you like to do?");
}

TEST_F(SchrijfSlot, TheThreeAnswers) {
    struct Geval {
        int antwoord;
        int resultaat;
        bool alleenLezenNa;
        long long markeringNa;     // while still open
        long long markeringGesloten;  // after this process closed it
    };
    const Geval gevallen[] = {
        {wxID_YES, 1, true, linuxMarkering, linuxMarkering},
        {wxID_NO, 1, false, -1, 0},
        {wxID_CANCEL, 2, false, linuxMarkering, linuxMarkering},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.antwoord);
        if (!db().isDBOpen()) {
            ASSERT_EQ(db().open(false, wxString()), 0);
        }
        zetAnder(linuxMarkering);
        sorvektest::GeschrevenVragen vragen;
        vragen.antwoord(geval.antwoord);
        EXPECT_EQ(db().controleerSchrijfSlot(), geval.resultaat);
        EXPECT_TRUE(db().isDBOpen());
        EXPECT_EQ(db().isAlleenLezen(), geval.alleenLezenNa);
        EXPECT_EQ(opgeslagen(), geval.markeringNa == -1 ? eigen : geval.markeringNa);
        if (geval.antwoord == wxID_NO) {
            EXPECT_EQ(db().geefStatus(), SQLite3Basis::statusOk);
        }
        db().sluitDB();
        EXPECT_EQ(opgeslagen(), geval.markeringGesloten);
    }
}

TEST_F(SchrijfSlot, AMarkerTakenOverMeanwhileStaysAtClose) {
    ASSERT_EQ(db().startDatabase(), 0);
    zetAnder(linuxMarkering);  // another process answered "continue"
    db().sluitDB();
    EXPECT_EQ(opgeslagen(), linuxMarkering);
}

TEST_F(SchrijfSlot, ThePendingChangeIsCommittedWithTheClearedMarker) {
    ASSERT_EQ(db().startDatabase(), 0);
    db().startTransaktie();
    db().executeUpdate("insert into t values(1)");
    db().sluitDB();
    RuweVerbinding controle(bestand);
    EXPECT_EQ(controle.getal("select count(*) from t"), 1);
    EXPECT_EQ(controle.getal("pragma user_version"), 0);
}
